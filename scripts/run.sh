#!/usr/bin/env bash
# Builds Brindlewaves (installing what it needs) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/brindlewaves "$@"
