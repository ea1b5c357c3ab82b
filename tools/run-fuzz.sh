#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/
# and runs each for a fixed number of runs from its seeds (ctest -R _fuzz).
set -e
cd "$(dirname "$0")/.."
folders="fliplay;textscreen;fontprog;shell;command;calc"
targets="fli_fuzz shell_fuzz command_fuzz calc_fuzz png2pic_fuzz textart_fuzz mkintro_fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGLOMBA_FUZZ=ON "-DGLOMBA_ONLY=$folders" >/dev/null
cmake --build build-fuzz -j8 --target $targets
ctest --test-dir build-fuzz -R _fuzz --output-on-failure -j4
