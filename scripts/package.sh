#!/bin/sh
# Makes the Debian package of the player: a release build in build-package/ (no tests, no
# benchmarks), packed by CPack into build-package/courseplayer_<version>_<arch>.deb and
# checked by lintian. Install it with
#
#   sudo apt install ./build-package/courseplayer_<version>_amd64.deb
#
# Options: -h, --help  this text.
#   COURSE_PACKAGE_MAINTAINER="Name <mail>" names who built it (the package's Maintainer).
set -eu
case "${1:-}" in
-h | --help)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
"") ;;
*)
    echo "package.sh: unknown argument $1 (see --help)" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
set -- -DCMAKE_BUILD_TYPE=Release -DCOURSE_BUILD_TESTS=OFF -DCOURSE_BUILD_BENCH=OFF
if [ -n "${COURSE_PACKAGE_MAINTAINER:-}" ]; then
    set -- "$@" "-DCOURSE_PACKAGE_MAINTAINER=$COURSE_PACKAGE_MAINTAINER"
fi
cmake -S . -B build-package -G Ninja "$@" >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/courseplayer_*_*.deb | tail -n 1)
# lintian's errors stop the script; its warnings are shown.
lintian --fail-on error "$deb"
echo "package: $deb"
