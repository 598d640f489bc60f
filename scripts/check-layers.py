#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

The folders stand in one order, lowest first; each may include only its own folder and
those below it. Folders not in the order (tests, tools, bench, fuzz) stand above all.
"""
import pathlib
import re
import subprocess
import sys

ORDER = ["util", "archive", "tutor", "controls", "html", "print", "engine", "shell"]
# Includes allowed against the order: (including folder, included header) -> why.
EXCEPTIONS = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def rank(folder):
    return ORDER.index(folder) if folder in ORDER else len(ORDER)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split()
    bad = []
    for name in files:
        own = name.split("/")[0]
        if own not in ORDER:
            continue
        for n, line in enumerate((root / name).read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or "/" not in m.group(1):
                continue
            target = m.group(1).split("/")[0]
            if target in ORDER and rank(target) > rank(own) and \
                    (own, m.group(1)) not in EXCEPTIONS:
                bad.append(f"{name}:{n}: {own} includes {m.group(1)} ({target} is above {own})")
    for b in bad:
        print(b)
    if bad:
        print(f"layer check: {len(bad)} include(s) against the order {' < '.join(ORDER)}")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        sys.exit(0)
    sys.exit(main())
