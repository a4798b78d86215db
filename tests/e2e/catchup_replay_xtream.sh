#!/usr/bin/env bash
# Catch-up on a catalogue that an Xtream account import stored (live addresses
# base/user/pass/id, without "/live/"): the screen opens on the programme on air, which replays
# from its start, and a past programme is replayed from the account's archive (the timeshift
# layout), from its start, not from the live stream. The import keeps each channel's archive as
# the panel tells it (1 and 7 days as numbers, or "" for none).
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
archives=$(sql "SELECT tv_archive || '/' || tv_archive_duration FROM channels
                WHERE stream_type='live' ORDER BY id LIMIT 3" | tr '\n' ' ')
[ "$archives" = "1/7 0/0 0/0 " ] || fail "the channels' archives were not kept as told: $archives"

# Home's quick-access column: its third entry is Catch-up.
press Down Down Down Return
wait_for_log '\[Router\] push /catchup' 5
wait_for_log '\[Catchup\] [0-9]+ channels' 10
wait_for_log '\[Catchup\] (on air: |nothing on air)' 10
sleep 1
shot today
assert_not_black today
if grep -q '\[Catchup\] on air: ' "$E2E_LOG"; then
    # One press replays what is on now, from its start.
    slot=$(sed -n 's/.*\[Catchup\] on air: //p' "$E2E_LOG" | head -1)
    mark=$(log_lines)
    press Return
    wait_for_log_after "$mark" "\[Catchup\] replay $slot from 127\.0\.0\.1 \(timeshift\)" 5
    wait_for_log_after "$mark" '\[Player\] playing from the start' 10
    sleep 2
    shot on-air-player
    assert_not_black on-air-player
    leave_player
    sleep 0.5
    # From the card on air to the day bar: the channel row, the category chip, the day chip.
    press Left Left Up
else
    # Between the day's last slot and midnight nothing is on air: the day bar has the focus.
    echo "nothing on air at $(date +%H:%M)"
fi

# Yesterday, the first channel, the eleventh programme card.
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
