#!/usr/bin/env bash
# Opens every scene of tools/kvshots (a window of the library in one state) on the simulated
# printer under Xvfb and saves one PNG per scene into build/screenshots/, captured from outside
# Wine. Arguments are scene-name prefixes (default: all scenes). The pictures that
# docs/screenshots/ already holds are refreshed there too.
#
# --dpi N (default 96) sets the prefix's display resolution (LogPixels) before the scenes run;
# at any other value than 96 each picture's name gets a "-dpiN" suffix
# (build/screenshots/<scene>-dpi144.png), so that one folder holds every resolution and the
# copies in docs/screenshots/ are told apart by name.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dpi=96
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --dpi)
            dpi="${2:-}"
            shift 2 || { echo "screenshots: --dpi needs a value" >&2; exit 2; }
            ;;
        --dpi=*)
            dpi="${1#--dpi=}"
            shift
            ;;
        *)
            args+=("$1")
            shift
            ;;
    esac
done
if ! [[ "${dpi}" =~ ^[0-9]+$ ]] || [ "${dpi}" -lt 72 ] || [ "${dpi}" -gt 480 ]; then
    echo "screenshots: --dpi wants a number from 72 to 480, not '${dpi}'" >&2
    exit 2
fi
set -- "${args[@]+"${args[@]}"}"
suffix=""
[ "${dpi}" -ne 96 ] && suffix="-dpi${dpi}"
# The screen grows with the resolution, so that every window fits on it as it does at 96.
export KV_SCREEN="$((1024 * dpi / 96))x$((768 * dpi / 96))x24"
. "${root}/scripts/wine-env.sh"
wine_env_prepare "${root}"
if [ "${dpi}" -ne 96 ]; then
    # The server reads the resolution when it starts: set it, then start the server afresh.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${dpi}" /f >/dev/null
    wineserver -k
    wineserver -w
    wineserver -p
fi

out="${build}/screenshots"
work="${out}/work"
rm -rf "${work}"
mkdir -p "${out}" "${work}"
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

wine "${build}/bin/kvinstall.exe" install --package "$(winpath "${build}/driver-package")" \
    --printer "Korva KV-1000" --port "LPT1:" >/dev/null
export QXSIM_SCENARIO="$(winpath "${work}/scenario.txt")"
export QXSIM_LOG="$(winpath "${work}/qxsim.log")"
# The demo's printer, ready; scenes that need another state write their own scenario.
DEMO_PRINTER="Korva KV-1000"
DEMO_PORT="LPT1:"
DEMO_SCENARIO="${work}/scenario.txt"
. "${root}/demo/demo-states.sh"
state_ready

mapfile -t scenes < <(wine "${build}/bin/kvshots.exe" --list | tr -d '\r')
prefixes=("$@")
wanted() {
    [ ${#prefixes[@]} -eq 0 ] && return 0
    local prefix
    for prefix in "${prefixes[@]}"; do [[ "$1" == "${prefix}"* ]] && return 0; done
    return 1
}

failed=0
taken=0
for scene in "${scenes[@]}"; do
    [ -n "${scene}" ] || continue
    wanted "${scene}" || continue
    # The German scenes run with a German user language, which Wine takes from the locale.
    scene_env=()
    [[ "${scene}" == german-* ]] && scene_env=(env LC_ALL=de_DE.UTF-8)
    "${scene_env[@]}" wine "${build}/bin/kvshots.exe" "${scene}" "$(winpath "${work}")" &
    pid=$!
    for _ in $(seq 1 200); do
        [ -s "${work}/${scene}.rect" ] && break
        kill -0 "${pid}" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "${work}/${scene}.rect" ]; then
        echo "screenshots: ${scene}: no window" >&2
        failed=$((failed + 1))
        kill "${pid}" 2>/dev/null || true
        wait "${pid}" 2>/dev/null || true
        continue
    fi
    read -r x y w h < <(tr -d '\r' <"${work}/${scene}.rect")
    # Keep the crop on the screen even when a window reaches past its edge.
    [ "${x}" -lt 0 ] && { w=$((w + x)); x=0; }
    [ "${y}" -lt 0 ] && { h=$((h + y)); y=0; }
    xwd -root -display "${DISPLAY}" -silent |
        /usr/bin/convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "png:${out}/${scene}${suffix}.png"
    touch "${work}/${scene}.done"
    wait "${pid}" 2>/dev/null || true
    taken=$((taken + 1))
    echo "screenshots: ${out}/${scene}${suffix}.png"
    if [ -f "${root}/docs/screenshots/${scene}${suffix}.png" ]; then
        cp "${out}/${scene}${suffix}.png" "${root}/docs/screenshots/${scene}${suffix}.png"
    fi
done
echo "screenshots: ${taken} taken, ${failed} failed"
[ "${failed}" -eq 0 ]
