#!/bin/sh
# Installs what is missing, builds the player, the Flash emulator beside it and the sample
# course (not the tests and benchmarks), packs the sample course into
# build/bin/interface.dat and starts the player on it. Arguments go to the player, from the
# folder the script was started in:
#
#   scripts/run.sh                          the sample course
#   scripts/run.sh --course courses/example another course (a folder or an archive)
#   scripts/run.sh --help                   this text and the player's usage
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
-h | --help)
    . "$root/scripts/lib/usage.sh"
    (usage_on_help "$0" --help)
    if [ -x "$root/build/bin/courseplayer" ]; then
        echo
        "$root/build/bin/courseplayer" --help
    fi
    exit 0
    ;;
esac
(
    cd "$root"
    ./scripts/install-deps.sh
    cmake --preset default >/dev/null
    cmake --build --preset default --target courseplayer sample_course flash_emulator >/dev/null
)
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$root/build/bin/courseplayer" "$@"
