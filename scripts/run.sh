#!/bin/sh
# Installs what is missing, builds the player and the sample course only (not the tests
# and benchmarks), packs the sample course into build/bin/interface.dat and starts the
# player on it.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target courseplayer sample_course
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec ./build/bin/courseplayer "$@"
