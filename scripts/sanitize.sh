#!/usr/bin/env bash
# Builds the program and its unit and widget tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs them. The end-to-end tests (the whole
# program under Xvfb) are left out. Extra arguments go to ctest (for example -R Skin).
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=tests BUILD_DIR=build-sanitize \
    CMAKE_ARGS="-DBRINDLEWAVES_SANITIZE=ON -DBRINDLEWAVES_TESTS=ON" scripts/setup.sh
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/bw-runtime.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
# Leaks are left to the fuzz targets' own runs: Qt, fontconfig and libmpv keep caches for the
# life of the process, which are not ours to free.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" -E 'E2E' "$@"
