#!/usr/bin/env bash
# Catch-up on a catalogue that an Xtream account import stored (live addresses
# base/user/pass/id, without "/live/"): a past programme is replayed from the account's archive
# (the timeshift layout), from its start, not from the live stream.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" catchup_xtream

start_provider_sim --live 30 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
prepare_store
LUMORA_DEMO_PROVIDER="$SIM_URL" start_lumora
wait_for_log '\[Router\] go /$' 60
sleep 1.5
live_url=$(sql "SELECT stream_url FROM channels WHERE stream_type='live' ORDER BY id LIMIT 1")
[[ "$live_url" != */live/* ]] || fail "the import stored /live/ addresses: $live_url"

# Home's quick-access column: its third entry is Catch-up; yesterday, the first channel, the
# eleventh programme card.
press Down Down Down Return
wait_for_log '\[Router\] push /catchup' 5
wait_for_log '\[Catchup\] [0-9]+ channels' 10
sleep 1
press Right Return Down Down Right
sleep 0.5
press Down Down Down Down Down Down Down Down Down Down
sleep 0.5
shot programme
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Router\] push /player' 5
wait_for_log_after "$mark" '\[Catchup\] replay .* from 127\.0\.0\.1 \(timeshift\)' 5
wait_for_log_after "$mark" '\[Player\] playing from the start' 10
sleep 2
shot player
assert_not_black player
kill -0 "$E2E_PID" || fail "Lumora exited while opening the replay"
echo "PASS"
