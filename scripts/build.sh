#!/usr/bin/env bash
# Configures and builds the Windows modules into build/ with the MinGW-w64 toolchain.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-${root}/build}"
cmake -S "${root}" -B "${build}" -DCMAKE_TOOLCHAIN_FILE="${root}/cmake/mingw-w64.cmake" >/dev/null
cmake --build "${build}" -j "$(nproc)" -- --no-print-directory >"${build}/build.log" 2>&1 || {
    tail -n 60 "${build}/build.log" >&2
    exit 1
}
