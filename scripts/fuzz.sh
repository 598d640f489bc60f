#!/bin/sh
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan) and runs each of them
# for a bounded time, failing on any crash, hang, leak or sanitizer report.
#
#   scripts/fuzz.sh --short            8 s per target, one after another (scripts/test.sh)
#   scripts/fuzz.sh [SECONDS]          600 s per target unless SECONDS is given
#   scripts/fuzz.sh --runs N [JOBS]    N inputs per target (bounded by 24 h), JOBS targets
#                                      at a time (8 unless given), one process each
#
#   scripts/fuzz.sh --one TARGET SECONDS RUNS   one target of a built folder (RUNS 0: no
#                                      bound), as the modes above run each
#
# COURSE_FUZZ_PROCS=P runs P processes of each target on one corpus, the inputs split
# between them.
#
# Corpora grow in <build>/corpus/<target>; findings land in <build>/artifacts/. The build
# folder is the preset's build-fuzz unless COURSE_FUZZ_BUILD names another;
# COURSE_FUZZ_TARGETS="fuzz_tree fuzz_table" builds and runs only the targets it names.
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."

build=${COURSE_FUZZ_BUILD:-build-fuzz}
core_targets="fuzz_archive fuzz_ini fuzz_tutor fuzz_engine fuzz_links fuzz_checking fuzz_options
    fuzz_tree fuzz_table fuzz_diagram fuzz_question fuzz_results"
ui_targets="fuzz_window fuzz_skin fuzz_items fuzz_dispatch"
targets=${COURSE_FUZZ_TARGETS:-"$core_targets $ui_targets"}

# One target: run_one TARGET SECONDS RUNS; its log is <build>/<target>.log.
run_one() {
    target=$1
    case $target in
    fuzz_archive) seeds="" max_len=16384 ;;
    fuzz_ini | fuzz_engine) seeds="fuzz/seeds/ini" max_len=8192 ;;
    fuzz_tutor) seeds="fuzz/seeds/tutor" max_len=8192 ;;
    fuzz_options) seeds="fuzz/seeds/options" max_len=8192 ;;
    fuzz_links) seeds="fuzz/seeds/links" max_len=4096 ;;
    fuzz_checking) seeds="fuzz/seeds/checking" max_len=4096 ;;
    fuzz_tree) seeds="fuzz/seeds/tree" max_len=8192 ;;
    fuzz_table) seeds="fuzz/seeds/table" max_len=8192 ;;
    fuzz_diagram) seeds="fuzz/seeds/diagram" max_len=8192 ;;
    fuzz_question) seeds="" max_len=4096 ;;
    fuzz_results) seeds="fuzz/seeds/results" max_len=16384 ;;
    fuzz_window) seeds="fuzz/seeds/window" max_len=16384 ;;
    fuzz_skin) seeds="fuzz/seeds/skin" max_len=8192 ;;
    fuzz_items) seeds="fuzz/seeds/items" max_len=8192 ;;
    fuzz_dispatch) seeds="fuzz/seeds/dispatch" max_len=1024 ;;
    *)
        echo "unknown target $target" >&2
        return 2
        ;;
    esac
    mkdir -p "$build/corpus/$target" "$build/artifacts"
    # The web engine in the widget targets frees some of its own objects with a sized delete
    # of another type, inside the library: that one check is off for them, as for the
    # windowed tests (the core targets keep it).
    asan=${ASAN_OPTIONS:-}
    case " $ui_targets " in
    *" $target "*) asan="${asan:+$asan:}new_delete_type_mismatch=0" ;;
    esac
    # COURSE_FUZZ_PROCS processes share the corpus (each reloads what the others add) and
    # split the inputs between them.
    procs=${COURSE_FUZZ_PROCS:-1}
    runs=""
    [ "$3" -gt 0 ] && runs="-runs=$((($3 + procs - 1) / procs))"
    pids="" i=1
    while [ "$i" -le "$procs" ]; do
        log="$build/$target.log"
        [ "$procs" -gt 1 ] && log="$build/$target.$i.log"
        # shellcheck disable=SC2086
        ASAN_OPTIONS="$asan" "$build/fuzz/$target" -max_total_time="$2" $runs -timeout=10 \
            -rss_limit_mb=2048 \
            -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
            "$build/corpus/$target" $seeds 2>"$log" &
        pids="$pids $!" i=$((i + 1))
    done
    failed=0
    for pid in $pids; do
        wait "$pid" || failed=1
    done
    logs="$build/$target.log"
    [ "$procs" -gt 1 ] && logs=$(ls "$build/$target".*.log)
    if [ "$failed" -ne 0 ]; then
        echo "$target FAILED; see $logs and $build/artifacts/" >&2
        # shellcheck disable=SC2086
        tail -n 40 $logs >&2
        return 1
    fi
    # shellcheck disable=SC2086
    echo "== $target: $(cat $logs | grep -E '^stat::number_of_executed_units' |
        sed 's/.*: *//' | awk '{ n += $1 } END { print n }') inputs in $procs process(es), $(
        cat $logs | grep -E '^#[0-9]+.*(DONE|cov:)' | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')"
}

if [ "${1:-}" = "--one" ]; then
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    # Font and D-Bus caches of the system libraries, as in the windowed tests.
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
    export QT_QPA_PLATFORM=offscreen
    run_one "$2" "$3" "$4"
    exit $?
fi

seconds=600 runs=0 jobs=1
case "${1:-}" in
--short) seconds=8 ;;
--runs)
    runs=${2:?usage: $0 --runs N [JOBS]} seconds=86400 jobs=${3:-8}
    ;;
"") ;;
*[!0-9]*)
    echo "usage: $0 [--short | SECONDS | --runs N [JOBS]]" >&2
    exit 2
    ;;
*) seconds=$1 ;;
esac

cmake --preset fuzz -B "$build" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets coursepack

for target in $targets; do
    mkdir -p "$build/corpus/$target"
done
mkdir -p "$build/artifacts"

# Seeds of the archive: the sample description files packed by the archive tool (plain and
# with text files scrambled), when the archive's target runs.
# shellcheck disable=SC2086
case " $(echo $targets) " in
*" fuzz_archive "*)
    ASAN_OPTIONS="detect_leaks=0" "$build/bin/coursepack" create fuzz/seeds/ini \
        "$build/corpus/fuzz_archive/seed-plain.dat" >/dev/null
    ASAN_OPTIONS="detect_leaks=0" "$build/bin/coursepack" create fuzz/seeds/ini \
        "$build/corpus/fuzz_archive/seed-scrambled.dat" --scramble "*.txt" >/dev/null
    ;;
esac

# shellcheck disable=SC2086
printf '%s\n' $targets | xargs -P "$jobs" -I{} "$self" --one {} "$seconds" "$runs"
