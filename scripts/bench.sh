#!/usr/bin/env bash
# Poll benchmark: medians of PrGetStatus against the bare platform work of a poll, in a fresh
# Wine prefix on the simulated sample printer. Usage: scripts/bench.sh [polls, default 2000]
# Long run: scripts/bench.sh --long-run [polls, default 10000] [--period-polls N]
#   [--idle-seconds N]: memory and handles of the monitoring host before and after the polls on
#   an ink-low/ink-out cycle, its CPU share at its normal period and between polls, and the
#   CPU share of an open status window.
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
if [ "${1:-}" = "--long-run" ]; then
    wine "${build}/bin/kvbench.exe" "$@"
else
    wine "${build}/bin/kvbench.exe" "${1:-2000}"
fi
