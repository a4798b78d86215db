#!/usr/bin/env bash
# The TV guide by keys only: home's header button opens it on the provider's whole guide; the
# focus moves by programmes and channels; OK on what is on air plays that channel in the top
# picture; a programme already over on an archive channel replays from its start; Back leaves.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" guide-walk

start_provider_sim --live 12 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
seed_sim_live_store >/dev/null
# Every channel keeps a week's archive, as the account's answer says.
sql "UPDATE channels SET tv_archive = '1', tv_archive_duration = '7' WHERE stream_type = 'live'"

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5
# The header's last button is the guide: Up to the header, then right past its five others.
press Up Right Right Right Right Right Return
wait_for_log '\[Router\] push /guide' 5
wait_for_log '\[Guide\] category .* channels: [1-9]' 10
sleep 1.5
press Right Right Right Down Down
sleep 0.8
shot moved
assert_not_black moved
assert_has_accent moved

# Back to what is on now on that channel; it keeps an archive, so OK offers Watch first.
mark=$(log_lines)
press XF86AudioPlay
sleep 0.5
press Return
sleep 0.8
shot on-air-choice
press Return
wait_for_log_after "$mark" '\[Guide\] playing ' 5
wait_for_log_after "$mark" '\[Player\] the stream plays' 15
sleep 2
shot playing
# The top picture moves: two frames of it a second apart differ.
convert "$E2E_SHOTS/$E2E_NAME-playing.png" -crop 660x370+48+40 +repage "$E2E_TMP/a.png"
sleep 1
shot playing-later
convert "$E2E_SHOTS/$E2E_NAME-playing-later.png" -crop 660x370+48+40 +repage "$E2E_TMP/b.png"
changed=$(compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" null: 2>&1 || true)
awk -v c="${changed%% *}" 'BEGIN { exit !(c > 500) }' || fail "the top picture does not move ($changed)"

# The same time a day earlier is over: OK replays that programme from its start through the
# archive.
mark=$(log_lines)
press XF86AudioRewind
sleep 0.8
shot yesterday
press Return
wait_for_log_after "$mark" '\[Guide\] replay from 127\.0\.0\.1 \(timeshift\)' 5
wait_for_log_after "$mark" '\[Router\] push /player' 5
wait_for_log_after "$mark" '\[Player\] playing from the start' 10
sleep 2
shot replay
assert_not_black replay
leave_player
sleep 0.5
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Router\] pop /guide' 5
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
