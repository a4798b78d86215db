#!/usr/bin/env bash
# Home as a user meets it with an Xtream playlist: the playlist pill names it, continue watching
# shows what was half watched, the mode pill switches to quality mode (and stays so after a
# restart), the refresh button downloads the catalogue again behind its progress dialog and keeps
# the watch progress, a refresh the provider refuses leaves everything in place, and Back twice
# closes the application.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" home

port=$(free_port)
start_provider_sim_on "$port" --live 20 --movies 12 --series 4 --faults 'action=get_vod_streams=slow:5000'
api="$SIM_URL/player_api.php?username=user&password=pass"
curl -sf "$api&action=get_vod_streams" -o "$E2E_TMP/movies.json" || fail "no movies from provider-sim"
curl -sf "$api&action=get_series" -o "$E2E_TMP/series.json" || fail "no series from provider-sim"

# A first run creates the store; then one Xtream playlist with three half-watched titles named
# as the provider names them, so a refresh finds them again.
start_lumora
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" "$E2E_TMP/movies.json" "$E2E_TMP/series.json" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
pid = db.execute("INSERT INTO playlists (name, type, url, username, password, exp_date) "
                 "VALUES ('Living Room', 'xtream', ?, 'user', 'pass', '0')", (sys.argv[2],)).lastrowid
movies = json.load(open(sys.argv[3]))
series = json.load(open(sys.argv[4]))
rows = [(movies[0]["name"], "movie", 1200, 5400, 3), (movies[1]["name"], "movie", 600, 6000, 2),
        (series[0]["name"], "series", 300, 2000, 1)]
for name, kind, pos, dur, at in rows:
    db.execute("INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type, "
               "progress_position, progress_duration, last_watched_at) VALUES (?, ?, ?, 'Old', ?, ?, ?, ?)",
               (pid, name, "http://127.0.0.1:9/old/" + kind, kind, pos, dur, at))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 10
wait_for_log '\[Home\] playlist: Living Room' 5
wait_for_log '\[Home\] continue watching: 3' 5
sleep 0.8
shot start
assert_not_black start
assert_has_accent start

# Up to the playlist pill, Right to the mode pill: fast mode (the first-run default) flips.
press Up Right Return
wait_for_log '\[Home\] playback mode: quality' 3
sleep 0.4
shot quality-mode
[ "$(sqlite3 "$LUMORA_DATA_DIR/iptv_data.db" "SELECT value FROM app_settings WHERE key='lite_mode'")" = false ] \
    || fail "lite_mode was not stored"

# Right twice more to the refresh button; the movie download is slow, so the dialog stays up.
press Right Right Return
wait_for_log '\[Home\] refresh started' 5
sleep 1.2
press Escape   # the dialog cannot be dismissed, and Back does not count towards leaving
sleep 0.3
shot refresh-dialog
assert_has_accent refresh-dialog
wait_for_log '\[Home\] refresh succeeded' 20
sleep 0.4
shot refreshed
wait_for_log_count '\[Home\] continue watching: 3' 2 5
grep -q '\[Home\] back once' "$E2E_LOG" && fail "Back was taken while the refresh dialog was up"
live=$(sqlite3 "$LUMORA_DATA_DIR/iptv_data.db" "SELECT COUNT(*) FROM channels WHERE stream_type='live'")
[ "$live" -eq 20 ] || fail "the refresh stored $live live channels, expected 20"

# The provider now refuses the account: the refresh fails, nothing is lost, home still works.
restart_provider_sim_on "$port" --live 20 --movies 12 --series 4 --faults 'player_api.php=404'
press Return
wait_for_log '\[Home\] refresh failed' 10
sleep 0.4
shot refresh-failed
assert_has_color refresh-failed '#C62828'
rows=$(sqlite3 "$LUMORA_DATA_DIR/iptv_data.db" "SELECT COUNT(*) FROM channels")
[ "$rows" -eq 36 ] || fail "a failed refresh left $rows rows, expected 36"
# Home still answers: Down to the Series tile, Left to Movies, open it and come back.
sleep 0.3
press Down Left Return
wait_for_log '\[Router\] push /movies' 3
sleep 0.6
press Escape
wait_for_log_count '\[Home\] playlist: Living Room' 4 5

# Back once asks for a second; the second within two seconds closes Lumora.
sleep 4
press Escape
wait_for_log '\[Home\] back once' 3
sleep 0.3
shot back-once
press Escape
wait_for_log '\[Home\] back twice' 3
for _ in $(seq 1 50); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$E2E_PID" 2>/dev/null && fail "Lumora is still running after Back twice"
wait "$E2E_PID" || fail "Lumora exited with an error after Back twice"

# Quality mode survives the restart.
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Home\] playback mode: quality' 10
sleep 0.8
shot restarted
echo "PASS"
