#!/bin/sh
# Builds the libFuzzer targets (preset "fuzz": clang, ASan, UBSan) and runs each of them
# for a bounded time, failing on any crash, hang, leak or sanitizer report.
#
#   scripts/fuzz.sh --short     about 20 s per target (scripts/test.sh runs this)
#   scripts/fuzz.sh [SECONDS]   the longer run, 600 s per target unless SECONDS is given
#
# Corpora grow in build-fuzz/corpus/<target>; findings land in build-fuzz/artifacts/.
set -eu
cd "$(dirname "$0")/.."

seconds=600
case "${1:-}" in
--short) seconds=20 ;;
"") ;;
*[!0-9]*)
    echo "usage: $0 [--short | SECONDS]" >&2
    exit 2
    ;;
*) seconds=$1 ;;
esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build-fuzz
targets="fuzz_archive fuzz_ini fuzz_tutor fuzz_engine"
for target in $targets; do
    mkdir -p "$build/corpus/$target"
done
mkdir -p "$build/artifacts"

# Seeds: the sample description files, and archives of them packed by the archive tool
# (plain and with text files scrambled).
export ASAN_OPTIONS="detect_leaks=0"
"$build/bin/coursepack" create fuzz/seeds/ini "$build/corpus/fuzz_archive/seed-plain.dat" >/dev/null
"$build/bin/coursepack" create fuzz/seeds/ini "$build/corpus/fuzz_archive/seed-scrambled.dat" \
    --scramble "*.txt" >/dev/null
unset ASAN_OPTIONS

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for target in $targets; do
    case $target in
    fuzz_archive) seeds="" max_len=16384 ;;
    fuzz_ini) seeds="fuzz/seeds/ini" max_len=8192 ;;
    fuzz_tutor) seeds="fuzz/seeds/tutor" max_len=8192 ;;
    fuzz_engine) seeds="fuzz/seeds/ini" max_len=8192 ;;
    esac
    echo "== $target: $seconds s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" $seeds 2>"$build/$target.log"; then
        echo "$target FAILED; see $build/$target.log and $build/artifacts/" >&2
        tail -n 40 "$build/$target.log" >&2
        status=1
    else
        grep -E "^(Done|stat::number_of_executed_units)" "$build/$target.log" || true
    fi
done
exit $status
