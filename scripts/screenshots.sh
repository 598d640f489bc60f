#!/bin/sh
# Takes the screenshots into docs/screenshots/: the tutor screens (instruction, test, answer,
# journal, sound), the content trees (contents, favorites, guide), the tables window and the
# focus rings:
# builds courseplayer-probe, the sample course and the e2e tests, then drives the player
# under xvfb-run, with openbox as the window manager when installed.
#
#   scripts/screenshots.sh            into docs/screenshots/
#   BUILD=build-x scripts/screenshots.sh   another build folder (default: build)
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD:-build}
if [ "$build" = build ]; then
    cmake --preset default >/dev/null
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# What ./scripts/run.sh builds (the Flash emulator beside the program among it), and the
# probe and the tests that drive it.
cmake --build "$build" --target courseplayer flash_emulator courseplayer-probe sample_course test_e2e
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export COURSE_SCREENSHOTS_DIR="${COURSE_SCREENSHOTS_DIR:-$PWD/docs/screenshots}"
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    if command -v openbox >/dev/null 2>&1; then
        openbox >/dev/null 2>&1 &
        sleep 1
    fi
    "$0" --gtest_also_run_disabled_tests --gtest_filter="Screenshots.*:TablesWindow.*"
' "$build/tests/e2e/test_e2e"
