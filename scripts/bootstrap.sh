#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12; quiet when all is there.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine xvfb cmake googletest \
           clang libclang-rt-14-dev x11-apps snmpd ccache imagemagick; do
    have_pkg "$pkg" || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${need[*]}" >&2
if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: run as root to install packages" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq "${need[@]}" >/dev/null
