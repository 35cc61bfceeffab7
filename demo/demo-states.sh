# Scenario states of the demo printer, written into the simulator's live scenario file.
# Sourced by scripts/demo.sh; each function writes one state.

demo_printer_header() {
    cat <<SCN
# Demo printer (written by scripts/demo.sh; every change is picked up at the next call)
[printer]
name = ${DEMO_PRINTER}
port = ${DEMO_PORT}
device_id = MFG:Korva;CMD:KVL,BDC;MDL:KV-1000;CLS:PRINTER;DES:Korva KV-1000;
channel = 0x10000005 0x0007
channel = 4 0x0004
SCN
}

demo_state() {
    local reply="$1" calls="${2:-}"
    {
        demo_printer_header
        printf '\n[status 4]\nreply = %s\n' "${reply}"
        [ -n "${calls}" ] && printf '\n[calls]\n%s\n' "${calls}"
    } >"${DEMO_SCENARIO}.tmp"
    mv "${DEMO_SCENARIO}.tmp" "${DEMO_SCENARIO}"
}

# Binary replies name each cartridge (code:colour:level), so ink messages can list them.
state_ready()    { demo_state "binary st=04 ink=03:01:64,05:03:50,04:02:3C,01:00:46"; }
state_printing() { demo_state "binary st=01 ink=03:01:63,05:03:4F,04:02:3B,01:00:45"; }
state_ink_low()  { demo_state "binary st=04 wr=12 ink=03:01:62,05:03:4E,04:02:08,01:00:44"; }
state_error()    { demo_state "binary st=00 er=06 ink=03:01:62,05:03:4E,04:02:08,01:00:44"; }
# Switched off: every status read fails as with a printer that does not answer.
state_off()      { demo_state "none" "QXGetStatus = -1"; }
