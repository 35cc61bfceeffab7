#!/usr/bin/env bash
# Builds everything and runs every test under Wine in a fresh private prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "${root}/scripts/wine-env.sh"
wine_env_prepare "${root}"
cd "${build}"
# A Wine process that hangs on its way out after its test passed is run once more; a test that
# hangs for real times out both times and fails. All Wine processes share one wineserver, which
# serves them one request at a time: past four at once the window tests' timings no longer hold.
jobs="$(nproc)"
[ "${jobs}" -gt 4 ] && jobs=4
failed_list="${build}/Testing/Temporary/LastTestsFailed.log"
rm -f "${failed_list}"
if ctest --output-on-failure --timeout 120 --repeat after-timeout:2 -j "${jobs}" "$@"; then
    exit 0
fi
# What failed beside others is run again alone: a test that passes then is reported as flaky
# (a timing it depends on did not hold under the load of the whole suite); one that fails
# again fails the run.
[ -s "${failed_list}" ] || exit 1
flaky="$(cut -d: -f2- "${failed_list}" | tr '\n' ' ')"
echo "test: running again alone: ${flaky}"
ctest --output-on-failure --timeout 120 --rerun-failed -j 1
echo "test: flaky (failed beside others, passed alone): ${flaky}"
