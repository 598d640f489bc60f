#!/usr/bin/env python3
"""The layer check's circle finder: a circle between units is found and named, unit by unit;
a header and its .cpp are one unit; includes without a circle pass."""
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("check_layers", ROOT / "scripts" / "check-layers.py")
layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(layers)


def repo(test, files):
    """A git repository holding `files` (path -> text), gone after `test`; its folder."""
    tmp = tempfile.TemporaryDirectory()
    test.addCleanup(tmp.cleanup)
    d = pathlib.Path(tmp.name)
    for name, text in files.items():
        (d / name).parent.mkdir(parents=True, exist_ok=True)
        (d / name).write_text(text, encoding="utf-8")
    subprocess.run(["git", "init", "-q"], cwd=d, check=True)
    subprocess.run(["git", "add", "."], cwd=d, check=True)
    return d


class Circles(unittest.TestCase):
    def found(self, files):
        d = repo(self, files)
        names = subprocess.run(["git", "ls-files"], cwd=d, check=True, capture_output=True,
                               text=True).stdout.split()
        return layers.circles(layers.unit_edges(d, names))

    def test_a_cpp_that_includes_back_closes_a_circle_of_units(self):
        found = self.found({
            "engine/skA.h": "#pragma once\n",
            "engine/skA.cpp": '#include "engine/skA.h"\n#include "engine/skB.h"\n',
            "engine/skB.h": "#pragma once\n",
            "engine/skB.cpp": '#include "engine/skB.h"\n#include "engine/skA.h"\n',
        })
        self.assertEqual([path for path, _ in found],
                         [["engine/skA", "engine/skB", "engine/skA"]])

    def test_the_shortest_circle_is_named_and_the_whole_knot_listed(self):
        found = self.found({
            "controls/a.h": '#include "controls/b.h"\n',
            "controls/b.h": '#include "controls/c.h"\n',
            "controls/c.cpp": '#include "controls/a.h"\n#include "controls/d.h"\n',
            "controls/d.h": '#include "controls/c.h"\n',
            "controls/c.h": "",
        })
        self.assertEqual(len(found), 1)
        path, knot = found[0]
        self.assertEqual(path, ["controls/a", "controls/b", "controls/c", "controls/a"])
        self.assertEqual(knot, ["controls/a", "controls/b", "controls/c", "controls/d"])

    def test_includes_in_one_direction_and_outside_folders_pass(self):
        self.assertEqual(self.found({
            "engine/skA.h": '#include "engine/skB.h"\n',
            "engine/skA.cpp": '#include "engine/skA.h"\n#include "tests/x.h"\n',
            "engine/skB.cpp": '#include "engine/skB.h"\n',
            "engine/skB.h": "",
            "tests/x.h": '#include "engine/skA.h"\n',
        }), [])

    def test_the_check_fails_on_a_circle_and_names_it(self):
        d = repo(self, {
            "scripts/check-layers.py": (ROOT / "scripts" / "check-layers.py").read_text(),
            "util/uA.h": '#include "util/uB.h"\n',
            "util/uB.h": '#include "util/uA.h"\n',
        })
        run = subprocess.run([sys.executable, "scripts/check-layers.py"], cwd=d,
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("include circle: util/uA -> util/uB -> util/uA", run.stdout)


if __name__ == "__main__":
    unittest.main()
