#!/usr/bin/env bash
# A provider that sends what an attacker would: markup in category and channel names, names that
# reorder themselves, a Latin-1 byte and a NUL, an endless logo, a local file and a data: image as
# logos, and a guide that unpacks to a gigabyte. The app imports it, refuses the guide with its
# reason, opens Live TV on the hostile category, and stays alive in a bounded address space with
# a bounded resident size.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" hostile_provider

start_provider_sim --live 40 --movies 4 --series 2 --hostile \
    --faults 'images/endless=huge,epg/guide.xml.gz=gzipbomb'
prepare_store

limit=$((6 << 30))
LUMORA_DEMO_PROVIDER="$SIM_URL" QT_QPA_PLATFORM=xcb prlimit --as="$limit" \
    "$E2E_BUILD/bin/Lumora" >"$E2E_LOG" 2>&1 &
E2E_PID=$!
wait_for_log '\[Router\] go /$' 60
wait_for_log 'The guide is larger than 1 GB once unpacked' 60
[ "$(sql "SELECT COUNT(*) FROM channels WHERE stream_type='live'")" -eq 40 ] ||
    fail "not every live channel was imported"
[ "$(sql "SELECT COUNT(*) FROM channels WHERE name LIKE 'Caf%Latin-1'")" -eq 1 ] ||
    fail "the channel with a Latin-1 byte was lost"
[ "$(sql "SELECT COUNT(*) FROM channels WHERE name = 'NulCut' OR name = 'gnp.exe'")" -eq 2 ] ||
    fail "NULs or reordering controls were kept: $(sql "SELECT name FROM channels LIMIT 5")"

# Live TV opens on the hostile category (the first with channels), its channels with their logos.
press Return
wait_for_log '\[Router\] (go|push) /live-tv' 10
sleep 6.5
kill -0 "$E2E_PID" 2>/dev/null || fail "Lumora died on the hostile catalogue"
shot hostile-category
assert_not_black hostile-category
rss_mb=$(( $(awk '/^VmRSS/ {print $2}' "/proc/$E2E_PID/status") / 1024 ))
echo "resident after the hostile category: ${rss_mb} MB (address space bound $((limit >> 20)) MB)"
[ "$rss_mb" -lt 1024 ] || fail "Lumora holds ${rss_mb} MB"
echo "PASS"
