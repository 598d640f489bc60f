#!/usr/bin/env python3
"""The windowed tests' launcher (tests/support/own-display.sh): each program gets an X server
of its own, never the caller's, two at once get two, and the server goes with the program
however it ends (its end, its crash, a signal to the launcher), whose status is kept."""
import os
import pathlib
import shutil
import signal
import subprocess
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
LAUNCHER = ROOT / "tests" / "support" / "own-display.sh"
CALLERS = ":4242"  # a display the programs must not be given


def server_of(launcher):
    """The pid of the Xvfb the launcher `launcher` (a Popen) started, None when there is none."""
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
            name = stat.read_text().split("(", 1)[1].rsplit(")", 1)[0]
        except OSError:
            continue
        if name == "Xvfb" and int(fields[1]) == launcher.pid:
            return int(stat.parent.name)
    return None


def gone(pid):
    return not pathlib.Path(f"/proc/{pid}").exists()


def start(script):
    """The launcher running `script`, its standard streams ours."""
    env = dict(os.environ, DISPLAY=CALLERS)
    return subprocess.Popen([str(LAUNCHER), "sh", "-c", script], env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


# Says its display, that the server answers a client after the first, then waits for a line.
PROBE = 'echo "$DISPLAY"; xdpyinfo >/dev/null && xdpyinfo >/dev/null && echo answered; read -r l'


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdpyinfo"), "needs Xvfb, xdpyinfo")
class OwnDisplay(unittest.TestCase):
    def test_programs_side_by_side_each_get_a_server_that_goes_with_them(self):
        runs = [start(PROBE), start(PROBE)]
        displays = []
        for r in runs:
            displays.append(r.stdout.readline().strip())
            self.assertEqual(r.stdout.readline().strip(), "answered")
        self.assertNotIn(CALLERS, displays)
        self.assertNotEqual(displays[0], displays[1])
        servers = [server_of(r) for r in runs]
        self.assertNotIn(None, servers)
        for r in runs:
            r.communicate("\n", timeout=60)
            self.assertEqual(r.returncode, 0)
        for pid in servers:
            self.assertTrue(gone(pid), f"the server {pid} is still there")

    def test_a_failure_or_a_crash_keeps_its_status_and_the_server_goes(self):
        for script, status in (("read -r l; exit 3", 3), ("read -r l; kill -SEGV $$", -signal.SIGSEGV)):
            r = start(script)
            server = None
            while server is None and r.poll() is None:  # it starts before the program
                server = server_of(r)
            self.assertIsNotNone(server)
            _, err = r.communicate("\n", timeout=60)
            self.assertEqual(r.returncode, status, err)
            self.assertTrue(gone(server))

    def test_a_signal_to_the_launcher_reaches_the_program_and_the_server_goes(self):
        # A program that runs until it is stopped (a shell runs its trap once `wait` returns).
        r = start('trap \'kill $s; echo stopped; exit 5\' TERM; echo "$DISPLAY"; '
                  'sleep 60 & s=$!; wait $s')
        self.assertNotEqual(r.stdout.readline().strip(), CALLERS)
        server = server_of(r)
        r.send_signal(signal.SIGTERM)
        out, _ = r.communicate(timeout=60)
        self.assertEqual(out.strip(), "stopped")
        self.assertEqual(r.returncode, 5)
        self.assertTrue(gone(server))

    def test_listing_the_tests_needs_no_server(self):
        env = dict(os.environ, DISPLAY=CALLERS)
        listed = subprocess.run([str(LAUNCHER), "sh", "-c", 'echo "$DISPLAY"', "x",
                                 "--gtest_list_tests"], env=env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(listed.stdout.strip(), CALLERS)

    def test_without_a_session_bus_the_program_gets_an_address_that_refuses(self):
        # libdbus would otherwise fork to start a bus, and under the address sanitizer that
        # child can hang in the allocator for good; an address given is kept.
        show = 'echo "${DBUS_SESSION_BUS_ADDRESS:-}"'
        for given, kept in ((None, False), ("unix:path=/run/user/1/bus", True)):
            env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
            if given:
                env["DBUS_SESSION_BUS_ADDRESS"] = given
            out = subprocess.run([str(LAUNCHER), "sh", "-c", show], env=env,
                                 capture_output=True, text=True, timeout=60).stdout.strip()
            if kept:
                self.assertEqual(out, given)
                continue
            self.assertTrue(out.startswith("unix:path="), out)
            self.assertFalse(pathlib.Path(out[len("unix:path="):]).exists(), out)


if __name__ == "__main__":
    unittest.main()
