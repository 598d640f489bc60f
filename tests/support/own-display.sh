#!/bin/sh
# own-display.sh PROGRAM [ARGS...]: runs a windowed test program on an X server of its own.
#
# Tests run side by side; on one shared display another test's window takes the
# activation and the keyboard focus from the window a test types into. So ctest starts
# every windowed test through this: a fresh Xvfb on a free display number (Xvfb picks it
# itself, -displayfd), the program on it, and the server stopped however the program ends:
# its end, its crash (the same signal is passed on, so ctest names it), a signal to this
# script (passed on to the program). On a timeout ctest kills the whole process tree.
# The server never resets (-noreset): a client that connects while it resets after the
# last one left is turned away. COURSE_TEST_SCREEN sets the screen (1280x1024x24).
set -eu
case " $* " in
*" --gtest_list_tests"*) exec "$@" ;; # listing the tests needs no display
esac
command -v Xvfb >/dev/null || {
    echo "own-display.sh: Xvfb is not installed (scripts/install-deps.sh)" >&2
    exit 1
}
dir=$(mktemp -d "${TMPDIR:-/tmp}/course-display.XXXXXX")
server=
child=
stop() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT
# A signal to this script goes on to the program once it runs (its end is then awaited as
# any other), before that it ends the script.
passon() {
    if [ -n "$child" ]; then
        kill -"$1" "$child" 2>/dev/null || true
    else
        exit "$2"
    fi
}
trap 'passon HUP 129' HUP
trap 'passon INT 130' INT
trap 'passon TERM 143' TERM
mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 "${COURSE_TEST_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$dir/number" </dev/null >/dev/null 2>"$dir/xvfb.log" &
server=$!
# The server writes its number once it takes clients; end of file when it gave up.
number=
read -r number <"$dir/number" || true
if [ -z "$number" ]; then
    echo "own-display.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$number"
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY
# Without a session bus libdbus forks to start one. Under the address sanitizer that child
# can deadlock in the allocator (it was forked while another thread held its lock), and the
# program waits for it forever. A bus address that refuses at once leaves no child.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
    export DBUS_SESSION_BUS_ADDRESS
fi
# In the background, so that a signal to this script is handled at once.
exec 4<&0
"$@" <&4 4<&- &
child=$!
# A signal to this script ends the wait early (above 128, as a program's death by a signal
# does): while the program runs, wait on; when it has just ended, a second wait tells how
# (127 when the first one already did).
while :; do
    rc=0
    wait "$child" || rc=$?
    [ "$rc" -gt 128 ] || break
    if ! kill -0 "$child" 2>/dev/null; then
        again=0
        wait "$child" || again=$?
        [ "$again" -eq 127 ] || rc=$again
        break
    fi
done
if [ "$rc" -gt 128 ] && [ "$rc" -lt 160 ]; then
    # Ended by a signal: end by the same one.
    trap - EXIT HUP INT TERM
    stop
    sig=$((rc - 128))
    trap - "$sig" 2>/dev/null || true
    kill -"$sig" $$ 2>/dev/null || true
fi
exit "$rc"
