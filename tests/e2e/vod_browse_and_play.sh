#!/usr/bin/env bash
# Movies and series as a user meets them: from home into Movies, choose a category, open a
# poster's details, Play (the movie plays full screen), come back to the details; then Series, a
# series' details with its seasons from the provider, an episode playing and back. The catalogue is stored the way an Xtream import of provider-sim stores it.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" vod

start_provider_sim --live 2 --movies 120 --series 12 --generate-media "$E2E_TMP/sim.mkv"

start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true

python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" <<'PY'
import json, sqlite3, sys, urllib.request
db_path, base = sys.argv[1], sys.argv[2]
def api(action):
    url = f"{base}/player_api.php?username=user&password=pass&action={action}"
    return json.load(urllib.request.urlopen(url))
db = sqlite3.connect(db_path)
pid = db.execute("INSERT INTO playlists (name, type, url, username, password) "
                 "VALUES ('Demo', 'Xtream', ?, 'user', 'pass')", (base,)).lastrowid
rows = []
names = {c["category_id"]: c["category_name"] for c in api("get_vod_categories")}
for m in api("get_vod_streams"):
    ext = m.get("container_extension") or "mp4"
    rows.append((pid, m["name"], f"{base}/movie/user/pass/{m['stream_id']}.{ext}",
                 m.get("stream_icon"), names.get(m.get("category_id"), "Movies"), "movie"))
names = {c["category_id"]: c["category_name"] for c in api("get_series_categories")}
for s in api("get_series"):
    rows.append((pid, s["name"], f"{base}/series/user/pass/{s['series_id']}",
                 s.get("cover"), names.get(s.get("category_id"), "Series"), "series"))
db.executemany("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
               "stream_type) VALUES (?, ?, ?, ?, ?, ?)", rows)
db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('active_playlist_id', ?)",
           (str(pid),))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5

# Home's second hero tile is Movies; it opens on the Home rows.
press Right Return
wait_for_log '\[Router\] push /movies' 5
wait_for_log '\[Movies\] showing home' 10
sleep 0.8
shot movies-home
assert_not_black movies-home

# Up into the search field and type: the whole area is searched.
mark=$(log_lines)
press Up
sleep 0.3
xdotool type --delay 60 River
wait_for_log_after "$mark" '\[Movies\] search results: [1-9]' 5
sleep 0.6
shot movies-search
# Back leaves the field, a second Back empties the search and puts the caret back in the field.
press Escape
sleep 0.2
press Escape
sleep 0.4

# Left from the empty field into the categories (on "Home"), down past the four
# pseudo-categories to the first real one, select it and go right into its grid.
mark=$(log_lines)
press Left Down Down Down Down Return
wait_for_log_after "$mark" '\[Movies\] showing grid' 10
press Right
sleep 1.5
shot movies-grid
assert_has_accent movies-grid

mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[MovieDetails\] shown' 5
sleep 0.8
shot movie-details
assert_not_black movie-details

mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Router\] push /player' 5
wait_for_log_after "$mark" '\[Player\] playing' 10
sleep 2
shot movie-player
assert_not_black movie-player
leave_player
sleep 0.8
shot movie-details-again
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Router\] pop /movie-details' 5
sleep 0.6
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Router\] pop /movies' 5
sleep 1

# Series: the third hero tile.
mark=$(log_lines)
press Right Return
wait_for_log_after "$mark" '\[Router\] push /series' 5
wait_for_log_after "$mark" '\[Series\] showing home' 10
mark=$(log_lines)
press Left Down Down Down Down Return
wait_for_log_after "$mark" '\[Series\] showing grid' 10
press Right
sleep 1
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[SeriesDetails\] seasons shown: [1-9]' 10
sleep 1
shot series-details
assert_has_accent series-details

# Right from the main action reaches the first episode; select plays it.
mark=$(log_lines)
press Right Return
wait_for_log_after "$mark" '\[Router\] push /player' 5
wait_for_log_after "$mark" '\[Player\] playing' 10
sleep 2
shot series-player
assert_not_black series-player
leave_player
sleep 0.8
shot series-details-again
kill -0 "$E2E_PID" || fail "Lumora exited"
# The views bound cleanly all along: no QML error from the movies and series views.
if grep -E 'vod/presentation/.*(Error|Unable|Cannot|undefined)' "$E2E_LOG"; then
    fail "the movies or series views reported QML errors"
fi
echo "PASS"
