#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/
# and runs each for a fixed number of runs from its seeds (ctest -R _fuzz).
# The runs get a temporary folder of their own, which must be empty again
# when they end: a target leaves nothing behind.
set -e
cd "$(dirname "$0")/.."
folders="fliplay;textscreen;fontprog;shell;command;calc"
targets="fli_fuzz shell_fuzz command_fuzz calc_fuzz png2pic_fuzz textart_fuzz mkintro_fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGLOMBA_FUZZ=ON "-DGLOMBA_ONLY=$folders" >/dev/null
cmake --build build-fuzz --target $targets
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TMPDIR="$tmp" ctest --test-dir build-fuzz -R _fuzz --output-on-failure -j4
left=$(ls -A "$tmp")
if [ -n "$left" ]; then
  echo "the fuzz targets left temporary files behind:" >&2
  echo "$left" >&2
  exit 1
fi
