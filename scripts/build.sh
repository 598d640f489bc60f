#!/bin/sh
# Configures and builds the default preset (build/).
set -eu
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default
