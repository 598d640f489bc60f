#!/bin/sh
# The Debian package of this build: made by CPack, unpacked into a scratch root, its
# program started from there, its desktop entry validated and lintian run on it.
# Usage: test_package.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/course-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 0
    fi
done
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
deb=$(ls "$work"/out/courseplayer_*_*.deb)
echo "package: $(basename "$deb")"
fail() {
    echo "FAIL: $*"
    exit 1
}
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6webenginewidgets6 libqt6multimedia6 gstreamer1.0-plugins-good; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/courseplayer usr/share/applications/courseplayer.desktop \
    usr/share/mime/packages/courseplayer-course.xml \
    usr/share/icons/hicolor/scalable/apps/courseplayer.svg \
    usr/share/doc/courseplayer/copyright usr/share/doc/courseplayer/changelog.gz \
    usr/share/courseplayer/sample/interface.dat; do
    [ -e "$root/$f" ] || fail "the package lacks /$f"
done
if [ -e "$build/bin/ruffle/ruffle.js" ]; then
    [ -e "$root/usr/share/courseplayer/ruffle/ruffle.js" ] || fail "the package lacks the Flash emulator"
    [ -e "$root/usr/share/courseplayer/ruffle/LICENSE_MIT" ] || fail "the package lacks the emulator's licence"
fi
# Nothing of the build machine inside: no build folder named in the program.
if grep -q "$build" "$root/usr/bin/courseplayer"; then
    fail "the installed program names the build folder $build"
fi
version=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$root/usr/bin/courseplayer" --version)
echo "installed program: $version"
case "$version" in courseplayer\ *) ;; *) fail "unexpected --version: $version" ;; esac
desktop-file-validate "$root/usr/share/applications/courseplayer.desktop" || fail "desktop entry"
if command -v lintian >/dev/null 2>&1; then
    # Errors fail; warnings are printed for the record.
    lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
    cat "$work/lintian.log"
    if grep -q '^E:' "$work/lintian.log"; then
        fail "lintian reports errors"
    fi
else
    echo "lintian is missing: not run"
fi
echo "ok"
