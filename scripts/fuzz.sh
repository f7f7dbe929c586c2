#!/usr/bin/env bash
# Fuzzes one of the program's fuzz targets with libFuzzer: builds it with clang into build-fuzz/
# (installing clang when it is missing) and runs it with the libFuzzer arguments given.
#   scripts/fuzz.sh engine -max_total_time=3600 -timeout=10 fuzz-corpus fuzz/regressions
# Targets: engine, mediainfo, m3u, cue, skinload, registry, instance (fuzz/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [libFuzzer arguments]}
shift
CC=clang-14 CXX=clang++-14 PACKAGES=fuzz BUILD_DIR=build-fuzz \
    CMAKE_ARGS="-DBRINDLEWAVES_TESTS=OFF" BUILD_TARGETS="bw_fuzz_$target" scripts/setup.sh
exec "build-fuzz/fuzz/bw_fuzz_$target" "$@"
