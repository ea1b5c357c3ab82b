#!/bin/sh
# Records a 60-second key-scripted session of the magazine under virtual time
# (the intro, the menu, a picture, an animation, the farewell) and prints the
# wall time against the 60 s of machine time, the frames written and the
# file's size.
# Usage: tools/record_bench.sh [BUILD_DIR] [FILE] [pcrun options...]
#   FILE: the video (default a Matroska file in a temporary folder; a name
#   ending in .mp4 makes H.264); the options go to pcrun (--video-size 960x720).
# For a figure on 2 cores: taskset -c 0,1 tools/record_bench.sh (the recorder codes
# on as many threads as it may run on).
set -e
build=$(cd "${1:-build}" && pwd)
magazine="$build/magazine"
[ -x "$magazine/pcrun" ] || { echo "record_bench: no $magazine/pcrun (build first)" >&2; exit 2; }
scratch=$(mktemp -d /tmp/record_bench.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
video="${2:-$scratch/session.mkv}"
[ $# -ge 2 ] && shift 2 || shift $#

# k00L font, a sound card (Sound Blaster 16, settings found by themselves),
# 16 s of the intro, the start-up pictures, the menu, "Snowy night", the
# animation "Pelton on the run" for 14.5 s, the quit bar and the farewell.
cat > "$scratch/keys.txt" <<'KEYS'
y{wait 1500}y5aaa{wait 16000}{Esc}{wait 3000}{Space}{wait 2000}{Space}{wait 2000}
{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{wait 4000}{Space}{wait 1000}
{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{wait 14500}{Esc}{wait 1000}
{Esc}{wait 1000}{Esc}{wait 3000}{Space}
KEYS

cd "$magazine"
start=$(date +%s.%N)
./pcrun --headless --virtual-time --quiet --clock 12:00:00 --timeout 62 --wall-timeout 600 \
    --keys "$scratch/keys.txt" --record-video "$video" "$@" ./calshell > /dev/null
end=$(date +%s.%N)

frames=$(ffprobe -v error -select_streams v -count_packets -show_entries stream=nb_read_packets \
    -of default=noprint_wrappers=1:nokey=1 "$video" 2>/dev/null || echo "?")
machine=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$video" 2>/dev/null || echo "?")
size=$(stat -c %s "$video")
awk -v s="$start" -v e="$end" -v f="$frames" -v m="$machine" -v b="$size" -v n="$(basename "$video")" 'BEGIN {
    w = e - s
    printf "%s: %.1f s of machine time recorded in %.1f s of wall time (%.2f times real time)\n", n, m, w, m / w
    printf "frames written: %s; file size: %.1f MB (%.1f MB a minute)\n", f, b / 1e6, b / 1e6 / m * 60
}'
