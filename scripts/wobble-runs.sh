#!/bin/sh
# Runs the plain build's whole ctest suite (every windowed test among them) RUNS times in a
# row (20 unless given) beside BUSY processes that keep a core each busy (8 unless given),
# each run as scripts/test.sh runs it (a failed test gets a second try), and writes a
# Markdown table to OUT (docs/wobble-runs.md unless given): per run whether it passed, the
# tests that needed their second try, the load average, the time taken. Stops at the first
# run in which a test failed both tries. Expects a built build/ (scripts/build.sh).
#
#   wobble-runs.sh [RUNS [BUSY [OUT]]]
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-20}
busy=${2:-8}
out=${3:-docs/wobble-runs.md}
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/course-wobble.XXXXXX")
# A folder of its own: the scheduler's jobs, run as another user, must reach it.
spool=$(mktemp -d "${TMPDIR:-/tmp}/course-spool.XXXXXX")
hogs=
finish() {
    for pid in $hogs; do kill "$pid" 2>/dev/null || true; done
    "$root/scripts/print-spooler.sh" stop "$spool" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The print tests' scheduler, as scripts/test.sh starts it.
export CUPS_SERVER
CUPS_SERVER=$(./scripts/print-spooler.sh start "$spool")
export COURSE_PRINT_JOBS="$spool/jobs" PRINTER=coursepdf
i=0
while [ "$i" -lt "$busy" ]; do
    sh -c 'while :; do :; done' &
    hogs="$hogs $!"
    i=$((i + 1))
done
rows="$work/rows"
: >"$rows"
failed=
wobbled=
n=1
while [ "$n" -le "$runs" ]; do
    before=$(cut -d' ' -f1 /proc/loadavg)
    start=$(date +%s)
    rc=0
    (cd build && ctest -j "$(nproc)" --repeat until-pass:2 --output-on-failure) \
        >"$work/run.log" 2>&1 || rc=$?
    took=$(($(date +%s) - start))
    after=$(cut -d' ' -f1 /proc/loadavg)
    python3 scripts/ctest-retries.py "$work/run.log" "$work/state" "run $n" >"$work/retries" ||
        true
    retried=$(sed -n 's/^  \([^ ]*\).*/\1/p' "$work/retries" | sed 's/.*/`&`/' | paste -sd, -)
    summary=$(grep -E '^[0-9]+% tests passed' "$work/run.log" || echo "no summary")
    verdict=passed
    [ "$rc" -eq 0 ] || verdict="FAILED"
    echo "| $n | $verdict ($summary) | ${retried:-none} | $before / $after | ${took} s |" >>"$rows"
    tail -n 1 "$rows"
    if [ "$rc" -ne 0 ]; then
        cp "$work/run.log" "build/wobble-run-$n.log"
        failed=$n
        break
    fi
    if [ -n "$retried" ]; then
        wobbled=1
        cp "$work/run.log" "build/wobble-run-$n.log"
    fi
    n=$((n + 1))
done
{
    echo "# The whole plain suite, run after run, on a loaded machine"
    echo
    echo "\`scripts/wobble-runs.sh $runs $busy\` on $(date -u '+%Y-%m-%d %H:%M') UTC, commit"
    echo "$(git rev-parse --short HEAD), $(nproc) cores: each run is"
    echo "\`ctest -j $(nproc) --repeat until-pass:2\` of \`build/\` (every windowed test on an X"
    echo "server of its own, the print tests with their scheduler), beside $busy busy processes"
    echo "and whatever else the machine ran. \"Retried\" names the tests that failed their first"
    echo "try and passed the second (\`scripts/ctest-retries.py\`); the load is the one-minute"
    echo "average before and after the run."
    echo
    echo "| run | result | retried | load before / after | time |"
    echo "|---|---|---|---|---|"
    cat "$rows"
} >"$out"
echo "written: $out"
[ -z "$failed" ] && [ -z "$wobbled" ]
