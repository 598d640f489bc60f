#!/bin/sh
# Installs what is missing, checks the format and the folders' order, builds, runs every
# test under ASan and UBSan, the fuzz targets for a short bounded time and every test of
# the plain build (windowed ones under xvfb-run in both runs).
# Ends with ctest's summary.
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/install-deps.sh
# Guard rails first, they take seconds: layout of the sources and the folders' order.
./scripts/check-format.sh
python3 scripts/check-layers.py
./scripts/build.sh
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
# A print scheduler of our own with a PDF queue as the default printer, for the print
# tests in both runs; stopped again however the run ends.
spool=$(mktemp -d "${TMPDIR:-/tmp}/course-spool.XXXXXX")
trap '"$root/scripts/print-spooler.sh" stop "$spool"' EXIT
export CUPS_SERVER
CUPS_SERVER=$(./scripts/print-spooler.sh start "$spool")
export COURSE_PRINT_JOBS="$spool/jobs" PRINTER=coursepdf
# Every test built with clang, ASan, UBSan and leak checks (preset "asan"); the
# preset's test environment sets the sanitizers' options and the leak suppressions.
# Both runs give a failed test one more try: under a full machine the web engine's GPU
# process and LeakSanitizer's stop of many threads fail now and then; a real fault fails
# twice (ctest reports both tries).
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset asan -j "$(nproc)" --repeat until-pass:2
if [ -x scripts/fuzz.sh ]; then
    ./scripts/fuzz.sh --short
fi
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2
