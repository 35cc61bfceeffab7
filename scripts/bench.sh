#!/usr/bin/env bash
# Poll benchmark: medians of PrGetStatus against the bare platform work of a poll, in a fresh
# Wine prefix on the simulated sample printer. Usage: scripts/bench.sh [polls, default 2000]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "${root}/scripts/wine-env.sh"
wine_env_prepare "${root}"
bench_dir="${build}/bench"
mkdir -p "${bench_dir}"
cat >"${bench_dir}/scenario.txt" <<'SCN'
[printer]
name = Korva KV-1000 Bench
port = LPT1:
device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;
channel = 0x10000005 0x0007
channel = 4 0x0004
[status 4]
reply = binary st=04 ink=03:01:64,05:03:50,04:02:3C,01:00:46
SCN
export QXSIM_SCENARIO="Z:$(printf '%s' "${bench_dir}/scenario.txt" | tr '/' '\\')"
export QXSIM_LOG=off
wine "${build}/bin/kvbench.exe" "${1:-2000}"
