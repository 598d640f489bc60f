#!/bin/sh
# Fails when a tracked C++ source is not laid out as .clang-format says, naming each such
# file after clang-format's first complaints. Fix with: clang-format -i <file>
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
cd "$(dirname "$0")/.."

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Files removed in the working tree but still in the index are skipped.
if git ls-files -z '*.cpp' '*.h' | xargs -0 sh -c 'for f; do [ -f "$f" ] && printf "%s\0" "$f"; done' sh |
    xargs -0 clang-format --dry-run -Werror >"$out" 2>&1; then
    exit 0
fi
head -n 30 "$out"
files=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/\1/p' "$out" | sort -u)
echo "format check: not as .clang-format says:" $files
exit 1
