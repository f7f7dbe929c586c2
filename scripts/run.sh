#!/usr/bin/env bash
# Starts Brindlewaves with the given arguments. A built program with no source newer than it
# starts at once; otherwise ninja brings a configured build/ up to date, and a missing or failing
# build goes through scripts/setup.sh, which installs what is missing, configures and builds.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/brindlewaves
if [ -x "$program" ] && [ -f build/build.ninja ] &&
    [ -z "$(find src resources tools cmake CMakeLists.txt -newer "$program" -print -quit)" ]; then
    exec "$program" "$@"
fi
# ninja's lines when it has nothing to build are no news.
quiet_ninja() {
    ninja -C build brindlewaves | {
        grep -v -e '^ninja: Entering directory' -e '^ninja: no work to do' \
            -e '^\[0/[0-9]*\] Re-checking globbed directories' || true
    }
}
if ! [ -x "$program" ] || ! [ -f build/build.ninja ] || ! quiet_ninja; then
    BUILD_TARGETS=brindlewaves scripts/setup.sh
fi
exec "$program" "$@"
