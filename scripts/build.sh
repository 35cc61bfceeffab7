#!/usr/bin/env bash
# Configures and builds the Windows modules into build/ with the MinGW-w64 toolchain.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-${root}/build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    # Paths relative to the tree, so that clones and worktrees share one compiler cache.
    export CCACHE_BASEDIR="${root}" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "${root}" -B "${build}" -DCMAKE_TOOLCHAIN_FILE="${root}/cmake/mingw-w64.cmake" \
    "${launcher[@]}" >/dev/null
cmake --build "${build}" -j "$(nproc)" -- --no-print-directory >"${build}/build.log" 2>&1 || {
    tail -n 60 "${build}/build.log" >&2
    exit 1
}
