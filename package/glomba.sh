#!/bin/sh
# glomba: starts the gL0MbA! magazine from any directory.
#
# The shell reads its own folder and editors write in it, so the installed
# magazine is copied once into the user's data directory and that copy is
# started from then on. After an upgrade the copy gets the new programs;
# its texts, pictures and catalogue stay as the editor left them.
set -e

usage() {
    cat <<'USAGE'
Usage: glomba [--reset] [DIR]
Starts the gL0MbA! magazine in a window.
  (no DIR)  the user's own copy of the installed issue, in
            ${XDG_DATA_HOME:-~/.local/share}/glomba/magazine (made on first start)
  DIR       another issue: the magazine folder DIR
  --reset   copy the installed issue afresh (the former copy is kept as
            magazine.old beside it)
  --help    this text
USAGE
}

self=$(readlink -f "$0")
installed=$(dirname "$self")/../lib/glomba/magazine
installed=$(cd "$installed" && pwd)
version_file=.glomba-version

reset=no
dir=
for arg in "$@"; do
    case "$arg" in
        --reset) reset=yes ;;
        --help|-h) usage; exit 0 ;;
        -*) echo "glomba: unknown option $arg" >&2; usage >&2; exit 2 ;;
        *)
            if [ -n "$dir" ]; then echo "glomba: one issue at a time" >&2; exit 2; fi
            dir=$arg ;;
    esac
done

if [ -n "$dir" ]; then
    [ "$reset" = no ] || { echo "glomba: --reset works on the user's own copy, not on $dir" >&2; exit 2; }
    [ -f "$dir/GLOMBA.CFG" ] || [ -f "$dir/glomba.cfg" ] ||
        { echo "glomba: $dir holds no magazine (no GLOMBA.CFG)" >&2; exit 1; }
    cd "$dir"
    # The issue's own shell when it has one, else the installed one.
    if [ -x ./calshell ]; then exec ./calshell; fi
    exec "$installed/pcrun" calshell
fi

data=${XDG_DATA_HOME:-$HOME/.local/share}
copy=$data/glomba/magazine
if [ "$reset" = yes ] || [ ! -e "$copy" ]; then
    rm -rf "$copy.new"
    mkdir -p "$data/glomba"
    cp -R "$installed" "$copy.new"
    chmod -R u+w "$copy.new"
    cp "$installed/../version" "$copy.new/$version_file" 2>/dev/null || true
    # The copy that --reset replaces is kept aside, once.
    if [ -e "$copy" ]; then
        rm -rf "$copy.old"
        mv "$copy" "$copy.old"
        echo "glomba: the former copy is now $copy.old"
    fi
    mv "$copy.new" "$copy"
    echo "glomba: the magazine is in $copy"
elif [ ! -f "$copy/GLOMBA.CFG" ]; then
    echo "glomba: $copy holds no GLOMBA.CFG; glomba --reset copies the magazine afresh" >&2
    exit 1
elif ! cmp -s "$installed/../version" "$copy/$version_file"; then
    # A newer installation: its programs replace the copy's.
    for f in "$installed"/*; do
        if [ -f "$f" ] && [ -x "$f" ]; then cp -f "$f" "$copy/"; fi
    done
    cp "$installed/../version" "$copy/$version_file" 2>/dev/null || true
fi
cd "$copy"
exec ./calshell
