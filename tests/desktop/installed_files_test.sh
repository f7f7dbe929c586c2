#!/usr/bin/env bash
# Installs the build into a temporary root, as a package would under /usr, and checks what the
# desktop reads there: the entry and the AppStream data with their validators, and that the
# program, the module, the icons and the manual page they name are in place.
#   installed_files_test.sh <build folder> <application id>
set -euo pipefail
build=$1 id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
entry=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
# The tree as a software centre reads it: the component with its desktop entry and icons.
appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli validate-tree: $usr"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$usr/bin/$exec_name" ] || fail "Exec=$exec_name is not installed in bin/"
# The program looks for its module in ../lib/brindlewaves/ from its own folder.
[ -f "$usr/bin/../lib/brindlewaves/libbrindlewaves-tags.so" ] || fail "the tags module is missing"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $id.desktop"
grep -q "<binary>$exec_name</binary>" "$metainfo" || fail "the AppStream data does not provide $exec_name"
for size in 16 22 24 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "$png: $(file -b "$png")"
done
svg=$usr/share/icons/hicolor/scalable/apps/$icon.svg
file "$svg" | grep -q 'SVG Scalable Vector Graphics' || fail "$svg: $(file -b "$svg")"
gzip -t "$usr/share/man/man1/$exec_name.1.gz" || fail "the manual page is not readable"
