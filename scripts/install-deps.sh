#!/bin/sh
# Installs the Debian packages the player, its tests and tools need. A no-op when all
# of them are present; uses sudo when not run as root.
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"

PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config
qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev
qt6-svg-dev libqt6opengl6-dev libgl1-mesa-dri qt6-translations-l10n libxcb1-dev libxtst-dev
libxapian-dev
googletest libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth x11-apps x11-utils xdotool openbox weston qt6-wayland imagemagick fonts-liberation2 fonts-dejavu-core manpages-ru
cups printer-driver-cups-pdf poppler-utils gstreamer1.0-plugins-good
zip unzip dpkg-dev lintian desktop-file-utils
aptitude-doc-ru doublecmd-help-ru"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

# The Flash emulator comes from the npm registry (pinned, checksum checked).
"$(dirname "$0")/install-flash-emulator.sh"
# So does the learning record store the result-sending tests run on loopback.
"$(dirname "$0")/install-test-lrs.sh"

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
