#!/bin/sh
# Installs what is missing, builds, packs the sample course into build/bin/interface.dat
# and starts the player on it.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec ./build/bin/courseplayer "$@"
