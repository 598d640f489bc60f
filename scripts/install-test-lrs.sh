#!/bin/sh
# Puts the learning record store the result-sending tests run against on loopback into
# third_party/lrs/ (not tracked): the npm package xapi-statements at one pinned version,
# with the whole tree of its dependencies as tests/lrs/store/package-lock.json fixes it.
# `npm ci` refuses any package whose tarball does not match the lock's SHA-512, and the
# lock's own entry for the store is checked against the one written here first. Tests
# that need the store skip, saying so, when it is not there. A no-op when it is in place.
set -eu
cd "$(dirname "$0")/.."

VERSION=5.0.1
INTEGRITY="sha512-x9BrY2s7/SjvkBifcMQVfucb85uAhKcAUr/yBDVaEOxmHidd3PcnpypQRG/p55+xQkOtDiKO/G+jWMv27QQCTA=="
SOURCE=tests/lrs/store
TARGET=third_party/lrs

installed() {
    python3 - "$TARGET" "$VERSION" <<'PY'
import json, sys
try:
    with open(sys.argv[1] + "/node_modules/xapi-statements/package.json") as f:
        ok = json.load(f).get("version") == sys.argv[2]
except OSError:
    ok = False
sys.exit(0 if ok else 1)
PY
}

if installed && cmp -s "$SOURCE/package-lock.json" "$TARGET/package-lock.json"; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    echo "install-test-lrs: npm is missing; the record store tests will be skipped" >&2
    exit 0
fi
locked=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["packages"]["node_modules/xapi-statements"]["integrity"])' "$SOURCE/package-lock.json")
if [ "$locked" != "$INTEGRITY" ]; then
    echo "install-test-lrs: the lock file's checksum of xapi-statements is not the pinned one; nothing installed" >&2
    exit 1
fi
mkdir -p "$TARGET"
cp "$SOURCE/package.json" "$SOURCE/package-lock.json" "$TARGET/"
if ! (cd "$TARGET" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null); then
    echo "install-test-lrs: npm could not install the store; the record store tests will be skipped" >&2
    exit 0
fi
echo "install-test-lrs: xapi-statements $VERSION in $TARGET"
