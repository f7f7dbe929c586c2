#!/usr/bin/env bash
# Builds the Debian package of Brindlewaves (brindlewaves_VERSION_ARCH.deb) into a build folder,
# build/ unless another is given, configuring and building it first where needed.
#   scripts/package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
if [ ! -f "$build_dir/CPackConfig.cmake" ]; then
    # The package checks (file, lintian) come with the test tools.
    PACKAGES=tests BUILD_DIR=$build_dir \
        BUILD_TARGETS="brindlewaves bw_desktop_files bw_debian_files" scripts/setup.sh
fi
cmake --build "$build_dir" --target brindlewaves bw_desktop_files bw_debian_files
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir"
