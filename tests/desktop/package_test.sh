#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder, unpacks it and checks
# that every library the program and its module link is found, that each library the program
# opens at run time is one the package depends on, and that lintian finds no error.
#   package_test.sh <build folder> <run-time name of each library opened at run time>...
set -euo pipefail
build=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package"
deb=${debs[0]}
dpkg-deb -x "$deb" "$work/root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

for elf in "$work/root/usr/bin/brindlewaves" "$work/root/usr/lib/brindlewaves/"*.so; do
    [ -f "$elf" ] || fail "$elf is missing"
    missing=$(ldd "$elf" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$elf: $missing"
done

for soname in "$@"; do
    file=$(ldconfig -p | awk -v n="$soname" '$1 == n && !f { print $NF; f = 1 }')
    [ -n "$file" ] || fail "$soname, opened at run time, is not installed here"
    package=$(dpkg-query -S "$(readlink -f "$file")" | cut -d: -f1)
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "$soname is in $package, which the package does not depend on"
done

# Warnings are shown but pass; an error, or lintian failing to run, fails.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian"
