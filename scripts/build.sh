#!/bin/sh
# Configures and builds the default preset (build/).
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default
