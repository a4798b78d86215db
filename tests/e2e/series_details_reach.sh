#!/usr/bin/env bash
# Series details with the remote alone: from the main action into the episodes, up to the season
# tabs, over to season 2 and back down its episodes; then down the left column to TRAILER, whose
# modal plays the provider's trailer (the stand-in yt-dlp answers a stream of provider-sim's clip).
# The series is stored the way an Xtream import of provider-sim stores it; its details come from
# the simulator's get_series_info (four seasons, a trailer id).
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" series_reach

start_provider_sim --live 1 --movies 1 --series 16 --generate-media "$E2E_TMP/sim.mkv"
export LUMORA_YT_DLP="$(cd "$(dirname "$0")" && pwd)/lib/fake-yt-dlp"
export FAKE_YT_MEDIA_URL="$SIM_URL/movie/user/pass/2.mkv"

start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true

# Series 16 of the simulator: four seasons of six episodes, with a trailer id in its details.
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" <<'PY'
import sqlite3, sys
db_path, base = sys.argv[1], sys.argv[2]
db = sqlite3.connect(db_path)
pid = db.execute("INSERT INTO playlists (name, type, url, username, password) "
                 "VALUES ('Demo', 'Xtream', ?, 'user', 'pass')", (base,)).lastrowid
db.execute("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
           "stream_type) VALUES (?, 'Long Show', ?, NULL, 'Shows', 'series')",
           (pid, f"{base}/series/user/pass/16"))
for key, value in (("active_playlist_id", str(pid)), ("tmdb_api_keys", "")):
    db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)", (key, value))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5

# Home's third hero tile is Series; its first real category's grid holds the one series.
press Right Right Return
wait_for_log '\[Series\] showing home' 10
sleep 0.6
mark=$(log_lines)
press Left Down Down Down Down Return
wait_for_log_after "$mark" '\[Series\] showing grid' 10
press Right
sleep 1
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[SeriesDetails\] seasons shown: 4' 10
sleep 1
shot opened

# PLAY → Right: the first episode; Up: its season's tab; Right: season 2; OK shows it.
mark=$(log_lines)
press Right Up Right Return
wait_for_log_after "$mark" '\[SeriesDetails\] season shown: 2' 5
sleep 0.4
# Down into season 2's episodes: the second one is played from there.
press Down Down
sleep 0.5
shot season-2
assert_has_accent season-2
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Router\] push /player' 5
wait_for_log_after "$mark" '\[Player\] playing' 10
leave_player
sleep 0.8

# Back on the details (still on season 2's second episode): Left to the main action, Down to
# TRAILER, OK.
mark=$(log_lines)
press Left Down Return
wait_for_log_after "$mark" '\[SeriesDetails\] trailer requested' 5
wait_for_log_after "$mark" '\[Trailer\] modal opened' 5
wait_for_log_after "$mark" '\[Trailer\] playing' 20
sleep 2
shot trailer
assert_not_black trailer
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Trailer\] modal closed' 5
if tail -n "+$((mark + 1))" "$E2E_LOG" | grep -q '\[Router\] pop /series-details'; then
    fail "Back left the details instead of closing only the trailer"
fi
kill -0 "$E2E_PID" || fail "Lumora exited"
if grep -E '(features/(vod|player|trailer)|shared/trailer)/.*(Error|Unable|Cannot|undefined)' "$E2E_LOG"; then
    fail "the series views reported QML errors"
fi
echo "PASS"
