#!/usr/bin/env bash
# Starts Brindlewaves with the given arguments. When no source has changed since this script last
# brought the build up to date, the program starts at once; otherwise ninja brings a configured
# build/ up to date, and a missing or failing build goes through scripts/setup.sh, which installs
# what is missing, configures and builds.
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
    BUILD_TARGETS=brindlewaves scripts/setup.sh
fi
mv -f "$stamp.new" "$stamp"
exec "$program" "$@"
