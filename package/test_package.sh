#!/bin/sh
# The Debian package, made by cpack from the build folder $1 and unpacked
# into a scratch root: its files where the desktop entry and the manual
# pages say, the glomba command's copy into the user's data directory,
# the installed magazine sound and running, and lintian without errors.
# Exit 77 (skipped) when dpkg-deb, lintian or cpack is missing.
set -eu
build=$(cd "$1" && pwd)
for tool in dpkg-deb lintian cpack; do
    command -v $tool > /dev/null || { echo "no $tool: the package test is skipped"; exit 77; }
done
scratch=$(mktemp -d /tmp/glomba-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/glomba_*.deb)
root=$scratch/root
dpkg -x "$deb" "$root"

# Dependencies from the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libopenmpt libpng; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

# The desktop entry's command and icon.
desktop=$root/usr/share/applications/glomba.desktop
[ -f "$desktop" ] || fail "no desktop entry"
exec_path=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root$exec_path" ] || fail "no command $exec_path"
for png in "$root"/usr/share/icons/hicolor/*/apps/"$icon".png; do
    [ -f "$png" ] || fail "no icon $icon"
    [ "$(od -An -tx1 -N4 "$png" | tr -d ' \n')" = 89504e47 ] || fail "the icon is no PNG"
done

# Every command has its manual page, and the paths the pages name are there.
for command in "$root"/usr/bin/* "$root"/usr/games/*; do
    name=$(basename "$command")
    ls "$root"/usr/share/man/man*/"$name".*.gz > /dev/null 2>&1 || fail "no manual page for $name"
done
for page in "$root"/usr/share/man/man*/*.gz; do
    for path in $(zcat "$page" | sed -n 's/^\.I \(\/usr\/[^ ]*\)$/\1/p'); do
        [ -e "$root$path" ] || fail "$(basename "$page") names $path, which the package lacks"
    done
done
[ -x "$root/usr/bin/pcrun" ] || fail "usr/bin/pcrun does not lead to the magazine's pcrun"
# Each option a command's --help lists is in its manual page.
for command in pcrun magcheck; do
    for option in $("$root/usr/bin/$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        zcat "$root/usr/share/man/man1/$command.1.gz" | sed 's/\\-/-/g' | grep -q -- "$option" ||
            fail "the manual page of $command lacks $option"
    done
done
[ -f "$root/usr/share/doc/glomba/copyright" ] || fail "no copyright file"

# mkselfpic finds its selfpic program: a picture made from the icon runs.
"$root/usr/bin/mkselfpic" --quiet "$root/usr/share/icons/hicolor/128x128/apps/glomba.png" "$scratch/ICON.EXE" ||
    fail "mkselfpic"
# It shows the picture until a key and ends with that key's code (32 for Space).
printf '{wait 2000}{Space}' > "$scratch/icon-keys.txt"
code=0
(cd "$scratch" && "$root/usr/bin/pcrun" --headless --virtual-time --timeout 60 --keys icon-keys.txt ICON.EXE \
    > "$scratch/icon.log" 2>&1) || code=$?
[ "$code" = 32 ] || { cat "$scratch/icon.log"; fail "the self-displaying picture ended with $code"; }

# The installed intro and picture keep the data they carry, and mkintro finds
# its scrintro program: the intro, written back as a folder and made again,
# carries the same intro.
"$root/usr/bin/mkintro" --extract "$root/usr/lib/glomba/magazine/glomba.041" "$scratch/intro" > /dev/null ||
    fail "mkintro --extract"
"$root/usr/bin/mkintro" --quiet "$scratch/intro" "$scratch/INTRO.EXE" || fail "mkintro"
"$root/usr/bin/mkintro" --extract "$scratch/INTRO.EXE" "$scratch/again" > /dev/null || fail "mkintro --extract again"
diff -r "$scratch/intro" "$scratch/again" > /dev/null || fail "mkintro made another intro"
[ "$(tail -c 8 "$root/usr/lib/glomba/magazine/glomba.042")" = PCIMAGE1 ] || fail "glomba.042 lost its picture"

# The installed issue is sound.
"$root/usr/bin/magcheck" "$root/usr/lib/glomba/magazine" || fail "magcheck on the installed magazine"

# glomba: the first start copies the magazine into the data directory (no
# display here, so the shell's pcrun says so and stops); a changed copy is
# kept, --reset copies afresh, XDG_DATA_HOME is followed.
home=$scratch/home
mkdir -p "$home"
glomba=$root/usr/games/glomba
start() { (cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" "$@" > /dev/null 2>&1) || true; }
copy=$home/.local/share/glomba/magazine
start "$glomba"
[ -f "$copy/GLOMBA.CFG" ] && [ -x "$copy/calshell" ] || fail "no copy in $copy"
echo "an editor's change" > "$copy/WELCOME.TXT"
start "$glomba"
grep -q "editor's change" "$copy/WELCOME.TXT" || fail "a later start overwrote the copy"
# After an upgrade the programs are renewed, the editor's files kept.
echo 0.9 > "$copy/.glomba-version"
echo "old" > "$copy/calshell"
start "$glomba"
cmp -s "$copy/calshell" "$root/usr/lib/glomba/magazine/calshell" || fail "an upgrade kept the old programs"
grep -q "editor's change" "$copy/WELCOME.TXT" || fail "an upgrade overwrote the editor's files"
start "$glomba" --reset
cmp -s "$copy/WELCOME.TXT" "$root/usr/lib/glomba/magazine/WELCOME.TXT" || fail "--reset kept the old copy"
grep -q "editor's change" "$copy.old/WELCOME.TXT" || fail "--reset lost the former copy"
# A copy without its catalogue is not overwritten unasked.
mv "$copy/GLOMBA.CFG" "$copy/GLOMBA.BAK"
start "$glomba"
[ -f "$copy/GLOMBA.BAK" ] && [ ! -f "$copy/GLOMBA.CFG" ] || fail "a copy without a catalogue was replaced"
mv "$copy/GLOMBA.BAK" "$copy/GLOMBA.CFG"
start XDG_DATA_HOME="$scratch/xdg" "$glomba"
[ -f "$scratch/xdg/glomba/magazine/GLOMBA.CFG" ] || fail "XDG_DATA_HOME not followed"
if env HOME="$home" "$glomba" "$scratch" > /dev/null 2>&1; then fail "glomba opened a folder without a catalogue"; fi
# Another issue without a shell of its own gets the installed one, whose
# pcrun says that there is no display here.
mkdir "$scratch/issue"
cp "$copy/GLOMBA.CFG" "$scratch/issue/"
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" "$glomba" "$scratch/issue" > "$scratch/issue.log" 2>&1) || true
grep -q "^pcrun:" "$scratch/issue.log" || { cat "$scratch/issue.log"; fail "glomba DIR did not start the shell"; }

# The copy runs headless on the installed pcrun, with music: questions (a
# Sound Blaster 16), intro, pictures, the menu, farewell.
printf 'ny5xxx{wait 3000}{Esc}{wait 3000}{Space}{wait 3000}{Space}{wait 2000}{Esc}{Esc}{Space}' > "$scratch/keys.txt"
(cd "$copy" && "$root/usr/bin/pcrun" --headless --virtual-time --timeout 120 --keys "$scratch/keys.txt" \
    --record-audio "$scratch/music.wav" calshell > "$scratch/run.log" 2>&1) ||
    { cat "$scratch/run.log"; fail "the installed magazine did not run to its farewell"; }
[ "$(tail -c +45 "$scratch/music.wav" | tr -d '\000' | head -c 4096 | wc -c)" -gt 1000 ] || fail "no music was heard"

# lintian: no errors.
lintian "$deb" > "$scratch/lintian.log" 2>&1 || true
if grep -q '^E:' "$scratch/lintian.log"; then cat "$scratch/lintian.log"; fail "lintian errors"; fi
echo "package $(basename "$deb"): sound"
