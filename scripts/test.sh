#!/usr/bin/env bash
# Builds Brindlewaves with its tests (installing what it needs) and runs every test:
# unit and widget tests offscreen, end-to-end tests against the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=tests CMAKE_ARGS="-DBRINDLEWAVES_TESTS=ON" scripts/setup.sh
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/bw-runtime.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
