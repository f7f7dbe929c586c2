#!/usr/bin/env bash
# Starts Brindlewaves with the given arguments. When no source has changed since this script last
# brought the build up to date, the program starts at once; otherwise ninja brings a configured
# build/ up to date, and a missing or failing build goes through scripts/setup.sh, which installs
# what is missing for the program alone (no test tools), configures and builds.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/brindlewaves
stamp=build/run-sh.stamp
sources=(src resources tools cmake CMakeLists.txt)
if [ -x "$program" ] && [ -f build/build.ninja ] && [ -f "$stamp" ] &&
    [ -z "$(find "${sources[@]}" -newer "$stamp" -print -quit)" ]; then
    exec "$program" "$@"
fi
# ninja's lines when it has nothing to build are no news.
quiet_ninja() {
    ninja -C build brindlewaves | {
        grep -v -e '^ninja: Entering directory' -e '^ninja: no work to do' \
            -e '^\[0/[0-9]*\] Re-checking globbed directories' || true
    }
}
# Stamped before the build, so a source changed while it runs is looked at next time.
mkdir -p build
touch "$stamp.new"
if ! [ -x "$program" ] || ! [ -f build/build.ninja ] || ! quiet_ninja; then
    # A build the tests configured keeps its tests; a new one is made without them.
    tests=OFF
    if [ -f build/CMakeCache.txt ] && grep -q '^BRINDLEWAVES_TESTS:BOOL=ON' build/CMakeCache.txt; then
        tests=ON
    fi
    BUILD_TARGETS=brindlewaves CMAKE_ARGS="-DBRINDLEWAVES_TESTS=$tests" scripts/setup.sh
fi
mv -f "$stamp.new" "$stamp"
exec "$program" "$@"
