#!/bin/sh
# Installs what is missing, checks the format and the folders' order, builds, runs every
# test under ASan and UBSan, the fuzz targets for a short bounded time and every test of
# the plain build. ctest starts each windowed test on an X server of its own
# (tests/support/own-display.sh), so tests running side by side never share a display.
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
# Both runs give a failed test one more try, and then name every test that needed it: a
# test that passes only on its retry is a fault to find, and one that needs the retry in two
# runs in a row (kept in each build folder) fails the run.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
logs=$(mktemp -d "${TMPDIR:-/tmp}/course-ctest.XXXXXX")
trap '"$root/scripts/print-spooler.sh" stop "$spool"; rm -rf "$logs"' EXIT
# ctest's status survives the pipe through tee in a file of its own.
run_ctest() {
    name=$1
    shift
    { ctest "$@" -j "$(nproc)" --repeat until-pass:2 ||
        echo $? >"$logs/$name.rc"; } 2>&1 | tee "$logs/$name.log"
}
retries() { # prints the run's retried tests; fails on a repeated wobble
    python3 "$root/scripts/ctest-retries.py" "$logs/$1.log" "$2/retried-tests.txt" "$1"
}
run_ctest asan --preset asan
retries asan "$root/build-asan" >"$logs/asan.retries" || wobble=1
cat "$logs/asan.retries"
[ ! -f "$logs/asan.rc" ] || exit "$(cat "$logs/asan.rc")"
if [ -x scripts/fuzz.sh ]; then
    ./scripts/fuzz.sh --short
fi
cd build
run_ctest plain --output-on-failure
echo
cat "$logs/asan.retries"
retries plain "$root/build" || wobble=1
[ ! -f "$logs/plain.rc" ] || exit "$(cat "$logs/plain.rc")"
[ -z "${wobble:-}" ] || exit 1
