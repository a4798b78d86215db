#!/usr/bin/env bash
# A reminder set on a programme two minutes ahead shows its notice over whatever screen is up
# (here home), keys go to the notice, and OK switches to the reminder's channel in Live TV.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" guide-reminder

start_provider_sim --live 12 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
seed_sim_live_store >/dev/null
playlist=$(sql "SELECT value FROM app_settings WHERE key = 'active_playlist_id'")
read -r channel name < <(sql "SELECT id, name FROM channels WHERE stream_type = 'live'
                              AND stream_url LIKE 'http%' ORDER BY id LIMIT 1 OFFSET 2" | tr '|' ' ')
[ -n "$channel" ] || fail "no live channel in the store"
set_setting reminder_lead_minutes 2
now=$(date +%s)
sql "INSERT INTO reminders (playlist_id, channel_id, channel_name, tvg_id, title, start, stop)
     VALUES ($playlist, $channel, '$name', NULL, 'Evening Reminder Show', $((now + 120)),
             $((now + 1920)))"

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
wait_for_log '\[Guide\] reminder due' 15
sleep 1
shot notice
assert_not_black notice
assert_has_accent notice

mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Guide\] reminder switches to its channel' 5
wait_for_log_after "$mark" '\[Router\] push /live-tv' 5
wait_for_log_after "$mark" '\[LiveTv\] playing ' 10
played=$(tail -n "+$((mark + 1))" "$E2E_LOG" | sed -n 's/.*\[LiveTv\] playing //p' | head -1)
[ "$played" = "$name" ] || fail "OK played '$played', not the reminder's channel '$name'"
wait_for_log_after "$mark" '\[Player\] the stream plays' 15
sleep 1
shot switched
assert_not_black switched
[ "$(sql "SELECT COUNT(*) FROM reminders")" = 0 ] || fail "the answered reminder is still stored"
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
