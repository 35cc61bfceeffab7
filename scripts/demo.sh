#!/usr/bin/env bash
# The main job: installs the sample driver package and a simulated printer in a fresh Wine
# prefix, runs the monitoring host on it while the printer walks through ready, printing, ink
# low, an error that needs the user, switched off and back to ready, and shows what the
# library published in the registry.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "${root}/scripts/wine-env.sh"
wine_env_prepare "${root}"

DEMO_PRINTER="Korva KV-1000"
DEMO_PORT="LPT1:"
demo_dir="${build}/demo"
mkdir -p "${demo_dir}"
DEMO_SCENARIO="${demo_dir}/scenario.txt"
. "${root}/demo/demo-states.sh"
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

echo "== installing the sample driver package and the printer \"${DEMO_PRINTER}\""
wine "${build}/bin/kvinstall.exe" install --package "$(winpath "${build}/driver-package")" \
    --printer "${DEMO_PRINTER}" --port "${DEMO_PORT}"

state_ready
export QXSIM_SCENARIO="$(winpath "${DEMO_SCENARIO}")"
export QXSIM_LOG="$(winpath "${demo_dir}/qxsim.log")"

echo "== monitoring (one poll a second; the printer changes state every few seconds)"
wine "${build}/bin/kvmonitor.exe" --printer "${DEMO_PRINTER}" --driver "KORVA KV-1000 Series" \
    --port "${DEMO_PORT}" --model "KV-1000" --interval-ms 1000 --polls 30 &
monitor=$!
for step in printing ink_low error off ready; do
    sleep 5
    "state_${step}"
done
wait "${monitor}"

echo "== what the library published for the other programs of the package"
wine reg query 'HKCU\Software\KORVA\VRO3\VROData\KVLTarget' /s 2>/dev/null | tr -d '\r' |
    grep -vE '^\s*$' | head -n 40
