#!/usr/bin/env bash
# Builds everything and runs every test under Wine in a fresh private prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "${root}/scripts/wine-env.sh"
wine_env_prepare "${root}"
cd "${build}"
ctest --output-on-failure --timeout 120 -j "$(nproc)" "$@"
