#!/usr/bin/env bash
# Installs what Brindlewaves needs on Debian 12 (only the packages still missing),
# then configures and builds into build/. Run as root, or as a user with sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libmpg123-dev mpg123 libmpv-dev libzip-dev libtag1-dev
    libgtest-dev libgmock-dev clang-14 libclang-rt-14-dev
    xvfb xauth xdotool lame sox ffmpeg dbus-daemon dbus-bin
    fonts-arphic-uming fonts-liberation2 fontconfig
    desktop-file-utils appstream xdg-utils lintian file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    # Only what is missing, and no upgrade of what is installed but what they need.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
        --no-upgrade "${missing[@]}"
fi

# BUILD_DIR and CMAKE_ARGS let other scripts build variants (scripts/sanitize.sh), BUILD_TARGETS
# only some targets (scripts/run.sh: the program).
build_type=${BUILD_TYPE:-RelWithDebInfo}
build_dir=${BUILD_DIR:-build}
read -r -a extra_args <<<"${CMAKE_ARGS:-}"
read -r -a targets <<<"${BUILD_TARGETS:-}"
target_args=()
if ((${#targets[@]})); then
    target_args=(--target "${targets[@]}")
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${extra_args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${target_args[@]}"
