#!/bin/sh
# Installs what is missing, builds, runs every test (windowed ones under xvfb-run) and the
# fuzz targets for a short bounded time. Ends with ctest's summary.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
if [ -x scripts/fuzz.sh ]; then
    ./scripts/fuzz.sh --short
fi
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd build
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
