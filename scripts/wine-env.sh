# Sourced by the test, demo and benchmark scripts: installs and builds what is missing, then
# makes a private Wine prefix with a persistent wineserver and an Xvfb display, stopped again
# (exactly what was started) when the calling shell exits.

wine_env_cleanup() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "${WINEPREFIX}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "${KV_XVFB_PID:-}" ]; then
        kill "${KV_XVFB_PID}" >/dev/null 2>&1 || true
        wait "${KV_XVFB_PID}" 2>/dev/null || true
    fi
}

wine_env_start() {
    export WINEPREFIX="${WINE_ROOT}/prefix-$$"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    # Prefixes of earlier runs whose shell is gone are stale: each run starts afresh.
    local old
    for old in "${WINE_ROOT}"/prefix-*; do
        [ -d "${old}" ] || continue
        kill -0 "${old##*-}" 2>/dev/null || rm -rf "${old}"
    done
    rm -rf "${WINEPREFIX}"
    mkdir -p "${WINEPREFIX}"
    trap 'wine_env_cleanup' EXIT
    trap 'exit 130' INT TERM

    # A caller that shows its windows to the user (the demo, KV_KEEP_DISPLAY=1) keeps the user's
    # display when there is one; everything else runs on a private Xvfb display.
    if [ "${KV_KEEP_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
        KV_XVFB_PID=""
    else
        local n=90
        while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
        # KV_SCREEN (default 1024x768x24): a larger screen for windows at a higher resolution.
        Xvfb ":${n}" -screen 0 "${KV_SCREEN:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
        KV_XVFB_PID=$!
        export DISPLAY=":${n}"
    fi

    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    wineserver -p
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d "" /f \
        >/dev/null 2>&1
    # The log file's folder exists in a real installation; the trace never creates it.
    mkdir -p "${WINEPREFIX}/drive_c/ProgramData/KORVA/VRO3"
}

# Bootstrap, build into ${build}, and start the Wine environment under ${build}/wine.
wine_env_prepare() {
    local root="$1"
    bash "${root}/scripts/bootstrap.sh"
    bash "${root}/scripts/build.sh"
    build="${BUILD_DIR:-${root}/build}"
    WINE_ROOT="${build}/wine"
    wine_env_start
}
