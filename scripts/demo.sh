#!/usr/bin/env bash
# The main job: builds the library and shows it as a host loads it under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "${root}/scripts/bootstrap.sh"
bash "${root}/scripts/build.sh"
build="${BUILD_DIR:-${root}/build}"
WINE_ROOT="${build}/wine"
. "${root}/scripts/wine-env.sh"
wine_env_start
wine "${build}/bin/kvexports.exe" "${build}/bin/K_V6M0RD.dll"
