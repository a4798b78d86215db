#!/usr/bin/env bash
# The playlist manager with saved playlists, driven by keys against the provider and web panel
# stand-in: status chips from the background fetch, the account warning on open (and its chip
# after Cancel), "Sync Web" in its three outcomes, and deletes while the panel stalls, down to the
# empty list with focus on "Sync Web".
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
# The n-th log line matching a pattern (waits for it).
wait_for_count() {
    local pattern="$1" count="$2" limit="${3:-10}"
    local deadline=$(( $(date +%s) + limit ))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        [ "$(grep -Ec "$pattern" "$E2E_LOG" || true)" -ge "$count" ] && return 0
        sleep 0.05
    done
    fail "fewer than $count log lines '$pattern' within ${limit}s"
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
wait_for_count '\[Manager\] Sync Web: Playlists synced from web!' 1 15
[ "$(sim_panel_get | python3 -c 'import json,sys; print(len(json.load(sys.stdin)))')" = 2 ] ||
    fail "the panel did not receive both playlists"
# Nothing left to change.
sleep 0.3
press Return
wait_for_count '\[Manager\] Sync Web: Playlists are already up to date.' 1 15
# The panel offers a new one (another host name, so it is no copy of a local one): it is imported
# and listed, and the manager stays.
sim_panel "$(sim_panel_get | python3 -c "
import json, sys
p = json.load(sys.stdin)
p.append({'id': 90, 'name': 'From Panel', 'type': 'xtream', 'url': '${SIM_URL/127.0.0.1/localhost}',
          'username': 'user', 'password': 'pass', 'epg_url': ''})
print(json.dumps(p))")"
sleep 2.2
press Return
wait_for_count '\[Manager\] Sync Web: Playlists synced from web!' 2 60
[ "$(sql 'SELECT count(*) FROM playlists')" = 3 ] || fail "the panel's playlist was not imported"
grep -q '\[Router\] go /$' "$E2E_LOG" && fail "the manager left after its own sync"
sleep 0.5
shot synced
# The panel failing.
sim_faults '/blocked/=403,device/lookup=500'
sleep 2.2
press Return
wait_for_count '\[Manager\] Sync Web: Failed to sync. Please try again.' 1 15
sleep 0.3
shot sync-failed

# A delete whose panel call fails at once: nothing waits, and nothing is left behind to fire
# later. Rows: From Panel (0), Blocked TV (1), Good TV (2, active).
sim_faults '/blocked/=403,device/=500'
sleep 4.2
press Down Right Right Return
sleep 0.3
shot delete-dialog
press Return
wait_for_sql "SELECT count(*) FROM playlists" 2 5
sleep 5
kill -0 "$E2E_PID" || fail "Lumora exited after a delete"
grep -q 'Remote playlist delete timed out' "$E2E_LOG" && fail "a finished panel call was given up"

# The active playlist (the last of two rows) while the panel stalls: the row goes at once, keys
# still move focus, and the wait for the panel is given up after a while.
sim_faults '/blocked/=403,device/delete-playlist=slow:3000,device/lookup=stall'
press Down Right Right Return Return
wait_for_sql "SELECT group_concat(name) FROM playlists" "Blocked TV" 5
press Left
sleep 0.3
shot deleted-panel-stalled
wait_for_log 'Remote playlist delete timed out \(server offline/slow\)' 10
sleep 0.5
shot active-deleted

# The only one: the empty list, with focus on Sync Web (Return there syncs).
press Right Right Return Return
wait_for_sql "SELECT count(*) FROM playlists" 0 5
wait_for_count 'Remote playlist delete timed out' 2 10
sim_faults ''
sim_panel '[]'
sleep 0.5
shot empty
press Return
wait_for_count '\[Manager\] Sync Web: Playlists are already up to date.' 2 15
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
