#!/usr/bin/env bash
# A device with no playlist whose web panel already holds one: the launch goes to the manager,
# the start-up sync imports the panel's playlist (the download view shows it), and the app lands
# on home with it.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" auth-launch-sync

start_provider_sim --live 40 --movies 20 --series 4 --faults 'action=get_series=slow:1500'
prepare_store
sim_panel "[{\"id\": 7, \"name\": \"Panel TV\", \"type\": \"Xtream\", \"url\": \"$SIM_URL\",
             \"username\": \"user\", \"password\": \"pass\", \"epg_url\": \"\"}]"

start_lumora
wait_for_log '\[Router\] go /splash' 10
wait_for_log '\[Router\] go /auth' 10
wait_for_log 'Auto-importing new server playlist to app: Panel TV \(id: 7' 10
sleep 1.0
shot downloading
assert_not_black downloading
wait_for_log '\[Router\] go /$' 60
sleep 1.0
shot home
assert_not_black home
[ "$(sql "SELECT name, type, server_id FROM playlists")" = "Panel TV|Xtream|7" ] ||
    fail "the panel's playlist was not stored: $(sql 'SELECT name, type, server_id FROM playlists')"
[ "$(sql "SELECT count(*) FROM channels WHERE stream_type = 'live'")" = 40 ] ||
    fail "the catalogue was not imported"
echo "PASS"
