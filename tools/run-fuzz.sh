#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/
# and runs each for a fixed number of runs.
set -e
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGLOMBA_FUZZ=ON -DGLOMBA_ONLY=fliplay >/dev/null
cmake --build build-fuzz --target fli_fuzz
ctest --test-dir build-fuzz -R fuzz --output-on-failure
