#!/bin/sh
# snmpd pass handler for the maker's subtree: the command bytes are the identifier components
# after the subtree; the answer is the printer's reply as an octet string with one leading byte.
# Unknown commands get no answer, which the agent reports as noSuchName (error-status 2).
base=".1.3.6.1.4.1.$(echo "$2" | cut -d. -f8).1.2.2.44.1.1.2.1"
[ "$1" = "-g" ] || exit 0
command="${2#"$base".}"

hex() { printf '%b' "$1" | od -An -tx1 | tr -s ' \n' '  '; }

case "$command" in
115.116.1.0.1) reply='@BDC ST2\r\n' ;;
105.105.2.0.1.[1-5]) reply="@BDC PS\\r\\nII:0${command##*.};LOG:KORVA;\\f" ;;
101.120.6.0.0.0.0.0.25.0) reply='@BDC PS\r\nex:OK;\f' ;;
*) exit 0 ;;
esac
echo "$2"
echo octet
echo "00$(hex "$reply")"
