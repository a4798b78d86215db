#!/usr/bin/env bash
# The playlist manager with saved playlists, driven by keys against the provider and web panel
# stand-in: status chips from the background fetch, the account warning on open (and its chip
# after Cancel), "Sync Web" in its outcomes, deletes while the panel fails or stalls down to the
# empty list with focus on "Sync Web", and a sync from there that imports and opens home.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" auth-manage

start_provider_sim --live 20 --movies 10 --series 2
prepare_store
# Two accounts on the same stand-in; the second one's provider refuses everything.
sql "INSERT INTO playlists (id, name, type, url, username, password)
     VALUES (1, 'Good TV', 'Xtream', '$SIM_URL', 'user', 'pass'),
            (2, 'Blocked TV', 'Xtream', '$SIM_URL/blocked', 'user', 'pass')"
set_setting active_playlist_id 1
sim_faults '/blocked/=403'

exp_date() { sql "SELECT coalesce(exp_date, '') FROM playlists WHERE id = $1"; }
# wait_for_sql QUERY EXPECTED SECONDS
wait_for_sql() {
    local deadline=$(( $(date +%s) + $3 )) got
    while [ "$(date +%s)" -lt "$deadline" ]; do
        got="$(sql "$1")"
        [ "$got" = "$2" ] && return 0
        sleep 0.1
    done
    fail "'$1' gave '$got', expected '$2'"
}

LUMORA_START_ROUTE=/auth start_lumora
wait_for_log '\[Router\] go /auth' 10

# Rows: Blocked TV (newest, focused), Good TV (active). Both get a status without being opened.
wait_for_sql "SELECT exp_date FROM playlists ORDER BY id" "1924992000
INACTIVE (HTTP 403)" 15
sleep 0.5
shot statuses

# Opening the refused account warns; Cancel keeps the row and its stored status.
press Return
wait_for_log '\[Manager\] account warning for playlist 2 -> EXPIRED / BLOCKED' 10
sleep 0.5
shot warning
press Escape
sleep 0.5
shot warning-cancelled
[ "$(exp_date 2)" = "EXPIRED / BLOCKED" ] || fail "the chip's status was not kept: $(exp_date 2)"
grep -q '\[Router\] go /$' "$E2E_LOG" && fail "Cancel opened the playlist"

# Sync Web (the card's, above the first row): the panel is empty, so both go up to it.
press Up Return
wait_for_log_count '\[Manager\] Sync Web: Playlists synced from web!' 1 15
[ "$(sim_panel_get | python3 -c 'import json,sys; print(len(json.load(sys.stdin)))')" = 2 ] ||
    fail "the panel did not receive both playlists"
# Nothing left to change.
sleep 0.3
press Return
wait_for_log_count '\[Manager\] Sync Web: Playlists are already up to date.' 1 15
# The panel failing.
sim_faults '/blocked/=403,device/lookup=500'
sleep 2.2
press Return
wait_for_log_count '\[Manager\] Sync Web: Failed to sync. Please try again.' 1 15
sleep 0.3
shot sync-failed

# A delete whose panel call fails at once: nothing waits, and nothing is left behind to fire
# later. Rows: Blocked TV (0), Good TV (1, active).
sim_faults '/blocked/=403,device/=500'
sleep 4.2
press Down Right Right Return
sleep 0.3
shot delete-dialog
press Return
wait_for_sql "SELECT group_concat(name) FROM playlists" "Good TV" 5
sleep 5
kill -0 "$E2E_PID" || fail "Lumora exited after a delete"
grep -q 'Remote playlist delete timed out' "$E2E_LOG" && fail "a finished panel call was given up"

# The only one, also the active one, while the panel stalls: the row goes at once, focus lands on
# Sync Web of the empty list and keys still move it, and the wait for the panel is given up.
sim_faults 'device/delete-playlist=slow:3000,device/lookup=stall'
press Right Right Return Return
wait_for_sql "SELECT count(*) FROM playlists" 0 5
press Up Down
sleep 0.3
shot deleted-panel-stalled
wait_for_log 'Remote playlist delete timed out \(server offline/slow\)' 10
sleep 0.5
shot empty

# Sync Web from the empty list while the panel offers a playlist: it is imported, becomes the
# active one, and the manager hands over to home.
sim_faults ''
sim_panel "[{\"id\": 90, \"name\": \"From Panel\", \"type\": \"xtream\", \"url\": \"$SIM_URL\",
            \"username\": \"user\", \"password\": \"pass\", \"epg_url\": \"\"}]"
press Return
wait_for_log '\[Router\] go /$' 60
[ "$(sql 'SELECT group_concat(name) FROM playlists')" = "From Panel" ] ||
    fail "the panel's playlist was not imported"
[ "$(sql "SELECT value FROM app_settings WHERE key = 'active_playlist_id'")" = \
  "$(sql "SELECT id FROM playlists WHERE name = 'From Panel'")" ] || fail "it did not become active"
sleep 1
shot synced-home
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
