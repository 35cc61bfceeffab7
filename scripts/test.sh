#!/usr/bin/env bash
# Builds everything and runs every test under Wine in a fresh private prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "${root}/scripts/bootstrap.sh"
bash "${root}/scripts/build.sh"
build="${BUILD_DIR:-${root}/build}"
WINE_ROOT="${build}/wine"
. "${root}/scripts/wine-env.sh"
wine_env_start
cd "${build}"
ctest --output-on-failure --timeout 120 -j "$(nproc)" "$@"
