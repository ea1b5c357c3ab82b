#!/bin/sh
# Installs the Debian packages the build needs, when they are missing.
# Usage: tools/install-deps.sh [--fuzz] [--bench] [--tmux] [--ffmpeg] [--package] [--xvfb]
#   --fuzz adds clang for the fuzz targets; --bench Xvfb, XTest and python3 for the window cases of
#   tools/idle_cpu.sh and FFmpeg for fliplay/bench/compare_ffmpeg.sh; --tmux tmux for the terminal
#   display's end-to-end test; --ffmpeg ffprobe and ffmpeg that the recording tests read the videos
#   with; --package what makes and checks the Debian package (dpkg-shlibdeps, lintian); --xvfb a
#   virtual display, key sender, screenshots and a window manager for looking at the window
set -e
packages="cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libopenmpt-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libgtest-dev libgmock-dev libbenchmark-dev"
# The console fonts and the generator (python3) that the ROM font test checks the committed font data with.
packages="$packages python3 console-setup-linux"
for flag in "$@"; do
  [ "$flag" = "--fuzz" ] && packages="$packages clang libclang-rt-14-dev"
  [ "$flag" = "--bench" ] && packages="$packages xvfb libxtst6 python3 ffmpeg"
  [ "$flag" = "--tmux" ] && packages="$packages tmux"
  [ "$flag" = "--ffmpeg" ] && packages="$packages ffmpeg"
  [ "$flag" = "--package" ] && packages="$packages dpkg-dev fakeroot lintian"
  [ "$flag" = "--xvfb" ] && packages="$packages xvfb xauth xdotool imagemagick openbox"
done
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
