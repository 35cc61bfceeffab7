#!/usr/bin/env bash
# Builds the plain-C++ parsers natively with clang (libFuzzer, ASan, UBSan) and runs every
# fuzz target for a bounded time. Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
bash "${root}/scripts/bootstrap.sh"
build="${FUZZ_BUILD_DIR:-${root}/build-fuzz}"
CC=clang CXX=clang++ cmake -S "${root}/fuzz" -B "${build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "${build}" -j "$(nproc)" >"${build}/build.log" 2>&1 || {
    tail -n 40 "${build}/build.log" >&2
    exit 1
}
"${build}/kv_seed_maker" "${build}/corpus"
mkdir -p "${build}/corpus/fuzz_setup_data"
cp "${root}/package/sample/"*.INF "${build}/corpus/fuzz_setup_data/"
mkdir -p "${build}/corpus/fuzz_sim_scenario"
cp "${root}/package/qxapi/qxsim.txt" "${root}/demo/"*.sh "${build}/corpus/fuzz_sim_scenario/"
targets=$(sed -n 's/^kv_fuzz_target(\([a-z_0-9]*\)).*/\1/p' "${root}/fuzz/targets.cmake")
failed=0
passed=0
for t in ${targets}; do
    work="${build}/corpus/${t}"
    mkdir -p "${work}" "${build}/findings/${t}"
    [ -d "${root}/fuzz/corpus/${t}" ] && cp -n "${root}/fuzz/corpus/${t}"/* "${work}/" 2>/dev/null || true
    log="${build}/${t}.log"
    if "${build}/${t}" -max_total_time="${seconds}" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="${build}/findings/${t}/" "${work}" >"${log}" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${log}" | tail -n 1)
        echo "fuzz: ${t}: ${runs:-?} executions, no findings"
        passed=$((passed + 1))
    else
        echo "fuzz: ${t}: FINDING (see ${log} and ${build}/findings/${t}/)"
        tail -n 30 "${log}"
        failed=$((failed + 1))
    fi
done
echo "fuzz: ${passed} passed, ${failed} failed"
[ "${failed}" -eq 0 ]
