#!/usr/bin/env bash
# The main job: installs the sample driver package and a simulated printer in a fresh Wine
# prefix, runs the monitoring host on it while the printer walks through ready, printing, ink
# low, an error that needs the user, switched off and back to ready, and shows what the
# library published in the registry. The status window is open on the printer all the while
# (on the user's display when there is one, else on a private Xvfb display); a picture of it at
# every state goes to build/demo/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export KV_KEEP_DISPLAY=1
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

# The status window: the library's own, opened through PrStartView by the screenshot tool, which
# reports where the window is each time it settles.
window_work="${demo_dir}/window"
rm -rf "${window_work}"
mkdir -p "${window_work}"
rm -f "${demo_dir}"/state-*.png
wine "${build}/bin/kvshots.exe" detail-demo "$(winpath "${window_work}")" --follow &
window=$!
for _ in $(seq 1 200); do
    [ -s "${window_work}/detail-demo.rect" ] && break
    sleep 0.1
done
n=0
snapshot() {
    n=$((n + 1))
    local rect="${window_work}/detail-demo.rect" png
    png="${demo_dir}/state-${n}-$1.png"
    [ -s "${rect}" ] || { echo "(no status window to capture for $1)"; return 0; }
    read -r x y w h <"${rect}"
    [ "${x}" -lt 0 ] && { w=$((w + x)); x=0; }
    [ "${y}" -lt 0 ] && { h=$((h + y)); y=0; }
    xwd -root -display "${DISPLAY}" -silent |
        /usr/bin/convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "png:${png}" &&
        echo "(status window at \"$1\": ${png})"
}

echo "== monitoring (one poll a second; the printer changes state every few seconds)"
wine "${build}/bin/kvmonitor.exe" --printer "${DEMO_PRINTER}" --driver "KORVA KV-1000 Series" \
    --port "${DEMO_PORT}" --model "KV-1000" --interval-ms 1000 --polls 30 &
monitor=$!
for step in printing ink_low error off ready; do
    sleep 4
    snapshot "${prev:-ready}"
    sleep 1
    "state_${step}"
    prev="${step}"
done
sleep 4
snapshot "${prev}"
wait "${monitor}"
touch "${window_work}/detail-demo.done"
wait "${window}" 2>/dev/null || true

echo "== what the library published for the other programs of the package"
wine reg query 'HKCU\Software\KORVA\VRO3\VROData\KVLTarget' /s 2>/dev/null | tr -d '\r' |
    grep -vE '^\s*$' | head -n 40
