#!/bin/sh
# Puts the offline Flash emulator the flash control plays movies with into
# third_party/ruffle/ (not tracked): the npm package @ruffle-rs/ruffle at one pinned
# version, fetched with npm's own client from the npm registry and unpacked only when its
# tarball's SHA-512 equals the one written here. The build copies it beside the program;
# nothing is fetched at run time. A no-op when that version is already in place.
set -eu
. "$(dirname "$0")/lib/usage.sh"
usage_on_help "$0" "$@"
cd "$(dirname "$0")/.."

VERSION=0.6.0
INTEGRITY="sha512-P2X1zDENBoiLt2ZjPcsUzaDxoR7fVF2e1U/bi7hbIAQEjkykxljSoG8AgbywHvlVVzL9Y5tIZMRqDwIm31jgPA=="
TARGET=third_party/ruffle

if [ -f "$TARGET/VERSION" ] && [ "$(cat "$TARGET/VERSION")" = "$VERSION" ] &&
    [ -f "$TARGET/ruffle.js" ]; then
    exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
    echo "install-flash-emulator: npm is missing; flash movies will show a message instead" >&2
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && npm pack --silent "@ruffle-rs/ruffle@$VERSION" >/dev/null); then
    echo "install-flash-emulator: the registry did not give the package; flash movies will show a message instead" >&2
    exit 0
fi
tarball=$(ls "$work"/*.tgz)
actual="sha512-$(python3 -c 'import base64,hashlib,sys; print(base64.b64encode(hashlib.sha512(open(sys.argv[1],"rb").read()).digest()).decode())' "$tarball")"
if [ "$actual" != "$INTEGRITY" ]; then
    echo "install-flash-emulator: the package's checksum does not match; nothing installed" >&2
    exit 1
fi
mkdir -p "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
rm -rf "$TARGET"
mkdir -p "$TARGET"
# The player's files and its licences; the source maps are left out.
for f in "$work"/unpacked/package/*; do
    case "$f" in
    *.map) ;;
    *) cp "$f" "$TARGET/" ;;
    esac
done
echo "$VERSION" >"$TARGET/VERSION"
echo "install-flash-emulator: @ruffle-rs/ruffle $VERSION in $TARGET"
