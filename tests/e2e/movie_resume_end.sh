#!/usr/bin/env bash
# A film from its details with the remote alone, twice in one run: Play, watch a few seconds,
# Back; the details now offer "Resume from …" (read from the store, not the record they opened
# with), which resumes there; at the end of the short clip the film is marked watched and the end
# panel stands in for the last frame; "Back to details" returns to details that offer Play again.
# The film is stored as an Xtream import of provider-sim stores it, so its details are the
# provider's own.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" movie_end

start_provider_sim --live 1 --movies 1 --series 1 --media-seconds 14 \
    --generate-media "$E2E_TMP/sim.mkv"

start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true

python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" <<'PY'
import sqlite3, sys
db_path, base = sys.argv[1], sys.argv[2]
db = sqlite3.connect(db_path)
pid = db.execute("INSERT INTO playlists (name, type, url, username, password) "
                 "VALUES ('Demo', 'Xtream', ?, 'user', 'pass')", (base,)).lastrowid
db.execute("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
           "stream_type) VALUES (?, 'Short Film', ?, NULL, 'Films', 'movie')",
           (pid, f"{base}/movie/user/pass/2.mkv"))
db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('active_playlist_id', ?)",
           (str(pid),))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5

open_first_film_details
mark=$DETAILS_MARK
wait_for_log_after "$mark" '\[MovieDetails\] provider details shown' 10
sleep 0.8
shot details

# Play from the start, a few seconds, Back.
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[MovieDetails\] playing from 0 ms' 5
wait_for_log_after "$mark" '\[Player\] playing' 10
sleep 5
leave_player
wait_for_log_after "$mark" '\[MovieDetails\] stored progress: [1-9][0-9]{3,} of [1-9]' 10
sleep 0.8
shot details-resume
saved=$(sql "SELECT progress_position FROM channels WHERE name = 'Short Film'")
[ "${saved:-0}" -gt 1000 ] || fail "no progress was saved (${saved:-none})"

# Resume (the first action) goes on from there.
mark=$(log_lines)
press Return
wait_for_log_after "$mark" "\[MovieDetails\] playing from $saved ms" 5
wait_for_log_after "$mark" "\[Player\] resuming at $saved ms" 15

# The clip runs out: watched, and the end panel instead of a frozen frame.
wait_for_log_after "$mark" '\[Player\] played to the end: marked watched' 25
wait_for_log_after "$mark" '\[Player\] end panel shown' 5
sleep 0.8
shot end-panel
assert_has_accent end-panel
read -r position duration <<<"$(sql "SELECT progress_position || ' ' || progress_duration FROM channels WHERE name = 'Short Film'")"
[ "${duration:-0}" -gt 0 ] && [ "$position" -eq "$duration" ] ||
    fail "the film was not marked watched ($position of $duration)"

# "Back to details" (right of "Watch again"): the details offer Play from the start again.
mark=$(log_lines)
press Right Return
wait_for_log_after "$mark" '\[Router\] pop /player' 5
wait_for_log_after "$mark" "\[MovieDetails\] stored progress: $duration of $duration" 10
sleep 0.8
shot details-watched
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[MovieDetails\] playing from 0 ms' 5
wait_for_log_after "$mark" '\[Player\] playing from the start' 10
sleep 1
leave_player
kill -0 "$E2E_PID" || fail "Lumora exited"
if grep -E '(features/(vod|player|trailer)|shared/trailer)/.*(Error|Unable|Cannot|undefined)' "$E2E_LOG"; then
    fail "the movie views reported QML errors"
fi
echo "PASS"
