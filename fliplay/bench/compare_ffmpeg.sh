#!/bin/sh
# Decoding time per frame of FLI files: fli_bench's BM_file (this player's
# decoder) against FFmpeg's FLIC decoder (ffmpeg -benchmark_all, the decode
# steps only, no encoding: output to the null muxer), and their ratio (FFmpeg's
# time over ours).
#
# Usage: fliplay/bench/compare_ffmpeg.sh [BUILD_DIR] [FILE.FLI...]
#   BUILD_DIR  a build tree with fli_bench, fli_bench_files and the magazine
#              (default: build; a Release build gives the truest figures)
#   FILE.FLI   files to time; default: the magazine's animations and the
#              files fli_bench_files writes (other chunk mixes)
# Needs Debian's ffmpeg: tools/install-deps.sh --bench
set -e
build=${1:-build}
[ $# -gt 0 ] && shift
bench=$build/fliplay/bench/fli_bench
[ -x "$bench" ] || { echo "compare_ffmpeg: no $bench (build with Google Benchmark installed)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "compare_ffmpeg: no ffmpeg (tools/install-deps.sh --bench)" >&2; exit 1; }
if [ $# -eq 0 ]; then
  samples=$build/fliplay/bench/files
  mkdir -p "$samples"
  "$build/fliplay/bench/fli_bench_files" "$samples"
  set -- "$build"/magazine/*.FLI "$samples"/*.FLI
fi

# Ours: fli_bench's BM_file for the one file, in ns a frame.
ours_ns() {
  "$bench" --file "$1" --benchmark_filter='^BM_file/' --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /^"BM_file\// { printf "%d", $3 }'
}

# FFmpeg's: the input looped to at least 3000 frames; the sum of the
# decode_video steps over the frames decoded.
ffmpeg_ns() {
  frames=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets -of csv=p=0 "$1")
  loops=$((3000 / frames))
  us=$(ffmpeg -hide_banner -nostats -benchmark_all -stream_loop "$loops" -i "$1" -an -f null - 2>&1 |
    awk '/real decode_video/ { us += $6 } END { printf "%d", us }')
  echo $((us * 1000 / (frames * (loops + 1))))
}

# The two taken in turn, three times, and the best of each kept, so that
# other work on the machine weighs on both alike.
min() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
printf '%-14s %12s %12s %8s\n' file "ours ns" "ffmpeg ns" ratio
for f in "$@"; do
  mine="" theirs=""
  for run in 1 2 3; do
    mine=$(min "$mine" "$(ours_ns "$f")")
    theirs=$(min "$theirs" "$(ffmpeg_ns "$f")")
  done
  printf '%-14s %12s %12s %8s\n' "${f##*/}" "$mine" "$theirs" "$(awk -v a="$theirs" -v b="$mine" 'BEGIN { printf "%.2f", a / b }')"
done
