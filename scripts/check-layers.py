#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own, or when the
include graph of units has a circle.

The folders stand in one order, lowest first; each may include only its own folder and
those below it. Folders not in the order (tests, tools, bench, fuzz) stand above all.
A unit is a header and the .cpp of the same name; unit A depends on unit B when either
file of A includes B's header. A circle among the units of the product folders fails the
check, named unit by unit ("engine/skA -> engine/skB -> engine/skA").
"""
import pathlib
import re
import subprocess
import sys

ORDER = ["util", "archive", "tutor", "controls", "html", "print", "engine", "shell"]
# Includes allowed against the order: (including folder, included header) -> why.
EXCEPTIONS = {}

# Circles still to be broken, by the units in them (sorted) -> where they stand: none now.
# Any other circle fails the check, and so does one of these once it changes.
KNOWN_CIRCLES = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def rank(folder):
    return ORDER.index(folder) if folder in ORDER else len(ORDER)


def unit_edges(root, files):
    """unit -> set of units its header or .cpp includes (product folders only)."""
    present = {n for n in files}
    edges = {}
    for name in files:
        if name.split("/")[0] not in ORDER:
            continue
        unit = name.rsplit(".", 1)[0]
        deps = edges.setdefault(unit, set())
        folder = name.rsplit("/", 1)[0]
        for line in (root / name).read_text(encoding="utf-8").splitlines():
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(1)
            target = inc if inc in present else f"{folder}/{inc}"
            if target not in present or target.split("/")[0] not in ORDER:
                continue
            other = target.rsplit(".", 1)[0]
            if other != unit:
                deps.add(other)
    return edges


def circles(edges):
    """One circle (a list of units, first repeated last) per strongly connected component."""
    index, low, stack, on, comps = {}, {}, [], set(), []
    counter = [0]

    def strong(v):
        # Iterative Tarjan: the graph has a few hundred units, recursion would do too, but
        # a deep include chain should not hit Python's limit.
        work = [(v, iter(sorted(edges.get(v, ()))))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        while work:
            node, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    advanced = True
                    break
                if w in on:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    w = stack.pop()
                    on.discard(w)
                    comp.append(w)
                    if w == node:
                        break
                if len(comp) > 1:
                    comps.append(set(comp))

    for v in sorted(edges):
        if v not in index:
            strong(v)
    found = []
    for comp in comps:
        # The shortest way back to the component's first unit names one circle in it.
        start = min(comp)
        prev, queue, seen = {}, [start], {start}
        end = None
        while queue and end is None:
            nxt = []
            for v in queue:
                for w in sorted(edges.get(v, ())):
                    if w == start:
                        end = v
                        break
                    if w in comp and w not in seen:
                        seen.add(w)
                        prev[w] = v
                        nxt.append(w)
                if end is not None:
                    break
            queue = nxt
        path = [end]
        while path[-1] != start:
            path.append(prev[path[-1]])
        path.reverse()
        found.append((path + [start], sorted(comp)))
    return found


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
    found = [c for c in circles(unit_edges(root, files)) if tuple(c[1]) not in KNOWN_CIRCLES]
    for path, comp in found:
        print("include circle: " + " -> ".join(path))
        if len(comp) > len(path) - 1:
            print(f"  (one of {len(comp)} units that include each other: {', '.join(comp)})")
    if found:
        print(f"layer check: {len(found)} include circle(s) between units")
    return 1 if bad or found else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        sys.exit(0)
    sys.exit(main())
