#!/bin/sh
# Starts or stops net-snmp's agent for the print-server tests: loopback only, a private
# configuration, a free port written to DIR/port, and a pass handler for the maker's subtree.
#   snmpd_fixture.sh start DIR ENTERPRISE | snmpd_fixture.sh stop DIR
# Without snmpd, DIR/skip says why and the tests skip. The agent stops by itself after
# 15 minutes should the stop step never run.
set -u
action="$1"
dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
snmpd=/usr/sbin/snmpd

stop() {
    if [ -f "$dir/pid" ]; then
        pid="$(cat "$dir/pid")"
        kill "$pid" 2>/dev/null
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null
        rm -f "$dir/pid"
    fi
}

case "$action" in
stop)
    stop
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start DIR ENTERPRISE | stop DIR" >&2
    exit 2
    ;;
esac

enterprise="$3"
stop
rm -rf "$dir"
mkdir -p "$dir/persist"
if [ ! -x "$snmpd" ]; then
    echo "snmpd is not installed (Debian package snmpd; scripts/bootstrap.sh installs it)" >"$dir/skip"
    echo "snmpd fixture: skipped, $snmpd missing"
    exit 0
fi
cp "$here/pass_handler.sh" "$dir/pass_handler.sh"

attempt=0
while [ $attempt -lt 8 ]; do
    attempt=$((attempt + 1))
    port=$((20000 + ($$ * 7 + attempt * 7919) % 40000))
    cat >"$dir/snmpd.conf" <<CONF
agentaddress udp:127.0.0.1:$port
rocommunity zorvex 127.0.0.1
pass .1.3.6.1.4.1.$enterprise.1.2.2.44.1.1.2.1 /bin/sh $dir/pass_handler.sh
CONF
    SNMP_PERSISTENT_DIR="$dir/persist" MIBS= timeout 900 "$snmpd" -f -Lo -C -c "$dir/snmpd.conf" \
        </dev/null >"$dir/snmpd.log" 2>&1 &
    echo $! >"$dir/pid"
    i=0
    while [ $i -lt 100 ]; do
        if grep -q "NET-SNMP version" "$dir/snmpd.log" 2>/dev/null; then
            echo "$port" >"$dir/port"
            echo "snmpd fixture: agent on udp 127.0.0.1:$port"
            exit 0
        fi
        kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
        sleep 0.1
        i=$((i + 1))
    done
    stop
done
echo "snmpd fixture: the agent did not start; log:" >&2
cat "$dir/snmpd.log" >&2
exit 1
