#!/bin/sh
# Installs what is missing, checks the format and the folders' order, builds, runs the
# window-free tests under ASan and UBSan, the fuzz targets for a short bounded time and
# every test (windowed ones under xvfb-run).
# Ends with ctest's summary.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Guard rails first, they take seconds: layout of the sources and the folders' order.
./scripts/check-format.sh
python3 scripts/check-layers.py
./scripts/build.sh
# Window-free tests built with clang, ASan, UBSan and leak checks (preset "asan"); the
# preset's test environment sets ASAN_OPTIONS.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"
if [ -x scripts/fuzz.sh ]; then
    ./scripts/fuzz.sh --short
fi
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd build
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
