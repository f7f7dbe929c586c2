#!/usr/bin/env bash
# Installs what Brindlewaves needs on Debian 12 (only the packages still missing), then
# configures and builds into build/. Run as root, or as a user with sudo.
#
# PACKAGES chooses what is installed, any of (separated by spaces):
#   program  building and running the player (always)
#   tests    the test tools: GoogleTest, Xvfb and xdotool, the media tools that make the test
#            files, D-Bus, the desktop and packaging checkers
#   fuzz     clang and its sanitizer runtime, for libFuzzer (scripts/fuzz.sh)
# BUILD_DIR and CMAKE_ARGS let other scripts build variants (scripts/sanitize.sh, fuzz.sh),
# BUILD_TARGETS only some targets (scripts/run.sh: the program).
set -euo pipefail
cd "$(dirname "$0")/.."

program_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev libxcb1-dev
    libmpg123-dev mpg123 libmpv-dev libzip-dev libtag1-dev
    libsndfile1-dev libfaad-dev libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
    fonts-arphic-uming fonts-liberation2 fontconfig
)
test_packages=(
    libgtest-dev libgmock-dev
    xvfb xauth xdotool x11-utils lame sox ffmpeg dbus-daemon dbus-bin
    desktop-file-utils appstream xdg-utils lintian file
)
fuzz_packages=(clang-14 libclang-rt-14-dev lame sox)

packages=("${program_packages[@]}")
for group in ${PACKAGES:-}; do
    case "$group" in
    program) ;;
    tests) packages+=("${test_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    *)
        echo "setup.sh: unknown package set '$group' (program, tests, fuzz)" >&2
        exit 2
        ;;
    esac
done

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
