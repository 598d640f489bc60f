#!/bin/sh
# Installs what is missing, builds the player and the sample course only (not the tests
# and benchmarks), packs the sample course into build/bin/interface.dat and starts the
# player on it. Arguments go to the player, from the folder the script was started in:
#
#   scripts/run.sh                          the sample course
#   scripts/run.sh --course courses/example another course (a folder or an archive)
#   scripts/run.sh --help                   the player's usage
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
(
    cd "$root"
    ./scripts/install-deps.sh
    cmake --preset default >/dev/null
    cmake --build --preset default --target courseplayer sample_course >/dev/null
)
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$root/build/bin/courseplayer" "$@"
