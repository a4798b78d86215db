#!/usr/bin/env bash
# Editing a saved playlist in the manager, by keys: a new name is saved onto the same playlist
# without downloading the catalogue again; a new server address downloads it from there, still
# as the same playlist, and the user's favourite survives the move.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" auth-edit

start_provider_sim --live 40 --movies 10 --series 2
# Where the provider moves to: another server with the same catalogue.
"$E2E_BUILD/bin/provider-sim" --port 0 --live 40 --movies 10 --series 2 >"$E2E_TMP/moved.out" 2>&1 &
MOVED_PID=$!
# The check's own status must reach ctest, whatever the clean-up of the second server does.
trap 'status=$?; kill "$MOVED_PID" 2>/dev/null; wait "$MOVED_PID" 2>/dev/null; (exit "$status"); e2e_cleanup' EXIT
for _ in $(seq 100); do
    grep -q '^listening on ' "$E2E_TMP/moved.out" && break
    sleep 0.05
done
MOVED_URL=$(sed -n 's/^listening on //p' "$E2E_TMP/moved.out" | head -1)
[ -n "$MOVED_URL" ] || fail "the second provider-sim did not start"

prepare_store
LUMORA_DEMO_PROVIDER="$SIM_URL" start_lumora
wait_for_log '\[Router\] go /$' 60
sleep 1
[ "$(sql 'SELECT count(*) FROM playlists')" = 1 ] || fail "the demo account was not imported"
id=$(sql 'SELECT id FROM playlists')
last_row=$(sql 'SELECT max(id) FROM channels')
favourite=$(sql "SELECT name FROM channels WHERE stream_type = 'live' ORDER BY id LIMIT 1 OFFSET 5")
sql "UPDATE channels SET is_favorite = 1 WHERE name = '$favourite'" >/dev/null

# Home's playlist pill opens the manager; its first row's edit button fills the form.
press Up Return
wait_for_log '\[Router\] push /auth' 5
sleep 1
press Right Return
sleep 0.5
press End
xdotool type --delay 40 ' HD'
sleep 0.3
shot editing
# Name, server, user name, guide, Clear Fields, then Save Playlist.
press Down Down Down Down Right Return
wait_for_log '\[Manager\] playlist [0-9]+ edited in place' 10
sleep 1
shot renamed
[ "$(sql 'SELECT count(*) FROM playlists')" = 1 ] || fail "the edit added a playlist"
[ "$(sql 'SELECT name FROM playlists')" = "Lumora Demo HD" ] ||
    fail "the name was not saved: $(sql 'SELECT name FROM playlists')"
[ "$(sql 'SELECT id FROM playlists')" = "$id" ] || fail "the playlist is not the same one"
[ "$(sql 'SELECT max(id) FROM channels')" = "$last_row" ] ||
    fail "the catalogue was downloaded again for a new name"
kill -0 "$E2E_PID" || fail "Lumora exited"

# The server moves: the address field takes the new one; the catalogue comes from there.
press Right Return Down
sleep 0.3
press ctrl+a
xdotool type --delay 20 "$MOVED_URL"
sleep 0.3
press Down Down Down Right Return
wait_for_log '\[Manager\] playlist [0-9]+ edited: new address' 10
deadline=$(( $(date +%s) + 60 ))
until [ "$(sql 'SELECT url FROM playlists')" = "$MOVED_URL" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the new address was not saved: $(sql 'SELECT url FROM playlists')"
    sleep 0.2
done
sleep 1
shot moved
[ "$(sql 'SELECT count(*) FROM playlists')" = 1 ] || fail "the move added a playlist"
[ "$(sql 'SELECT id FROM playlists')" = "$id" ] || fail "the playlist is not the same one"
[ "$(sql "SELECT count(*) FROM channels WHERE stream_type = 'live' AND stream_url LIKE '$MOVED_URL/%'")" = 40 ] ||
    fail "the catalogue did not come from the new address"
[ "$(sql "SELECT is_favorite FROM channels WHERE name = '$favourite'")" = 1 ] ||
    fail "the favourite '$favourite' was lost"
[ "$(sql "SELECT value FROM app_settings WHERE key = 'active_playlist_id'")" = "$id" ] ||
    [ -z "$(sql "SELECT value FROM app_settings WHERE key = 'active_playlist_id'")" ] ||
    fail "another playlist became active"
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
