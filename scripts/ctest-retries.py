#!/usr/bin/env python3
"""Names the tests of a ctest run that failed their first try and passed their second.

  ctest-retries.py LOG STATE LABEL

LOG is the ctest output (run with --repeat until-pass:2); STATE a file in the build folder
that keeps the names of the previous run's retried tests. Prints the retried tests under
LABEL, writes them to STATE, and exits 1 when a test needed its retry in this run and in
the previous one too (a wobble that repeats is a fault, not bad luck), 0 otherwise.
"""
import pathlib
import re
import sys

# A parameterised test's line carries its parameter after the name ("  # GetParam() = ...").
RESULT = re.compile(r"Test\s+#\d+: (\S+) .*?\.{3,}\s*(\S.*?)\s+[\d.]+ sec")
# What a try that did not fail says: passed, skipped (by the test or its property), disabled.
NOT_FAILED = ("Passed", "***Skipped", "***Not Run (Disabled)")
FAILED_LIST = re.compile(r"^\s*\d+ - (\S+) \(")


def main(argv):
    if len(argv) > 1 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    log, state, label = pathlib.Path(argv[1]), pathlib.Path(argv[2]), argv[3]
    failed_once, failed_at_end, in_list = set(), set(), False
    for line in log.read_text(errors="replace").splitlines():
        if line.startswith("The following tests FAILED"):
            in_list = True
            continue
        if in_list:
            m = FAILED_LIST.match(line)
            if m:
                failed_at_end.add(m.group(1))
                continue
            in_list = False
        m = RESULT.search(line)
        if m and m.group(2) not in NOT_FAILED:
            failed_once.add(m.group(1))
    retried = sorted(failed_once - failed_at_end)
    before = set(state.read_text().split()) if state.exists() else set()
    state.parent.mkdir(parents=True, exist_ok=True)
    state.write_text("".join(name + "\n" for name in retried))
    if not retried:
        print(f"{label}: no test needed a second try")
        return 0
    print(f"{label}: {len(retried)} test(s) passed only on their second try:")
    again = [name for name in retried if name in before]
    for name in retried:
        mark = "  (also in the previous run)" if name in before else ""
        print(f"  {name}{mark}")
    if again:
        print(f"{label}: failing: {len(again)} test(s) needed a retry twice in a row")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
