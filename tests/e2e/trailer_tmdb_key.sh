#!/usr/bin/env bash
# A TMDb key given in Settings is what finds a trailer: Settings → Trailers, the key typed on the
# on-screen keyboard with the remote; the card then shows only its last four characters. A
# movie's Trailer is then looked up on TMDb (provider-sim's /3/ answers) and plays the video TMDb
# names, with no YouTube search. Without the key the same lookup goes to a YouTube search.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" trailertmdb

start_provider_sim --live 2 --movies 3 --series 1 --generate-media "$E2E_TMP/sim.mkv"
export LUMORA_YT_DLP="$(cd "$(dirname "$0")" && pwd)/lib/fake-yt-dlp"
export FAKE_YT_ARGS_LOG="$E2E_TMP/yt-dlp.args"
export FAKE_YT_MEDIA_URL="$SIM_URL/movie/user/pass/1.mkv"
# The simulator's TMDb key.
KEY=0123456789abcdef0123456789abcdef

start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true

# One M3U film (its address names no provider account, so only TMDb and YouTube can answer) and
# TMDb pointed at the simulator, with no key.
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" <<'PY'
import sqlite3, sys
db_path, base = sys.argv[1], sys.argv[2]
db = sqlite3.connect(db_path)
pid = db.execute("INSERT INTO playlists (name, type, url) VALUES ('Demo', 'M3U', ?)",
                 (base + "/playlist.m3u",)).lastrowid
db.execute("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
           "stream_type) VALUES (?, 'Quokka Night (2019)', ?, NULL, 'Trailers', 'movie')",
           (pid, base + "/vod/quokka.mkv"))
for key, value in (("active_playlist_id", str(pid)), ("tmdb_api_base", base + "/3/"),
                   ("tmdb_api_keys", "")):
    db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)", (key, value))
db.commit()
PY

# Opens the film's details from Home and asks for its trailer; waits until it plays.
open_trailer() {
    local mark
    open_first_film_details
    sleep 0.8
    mark=$(log_lines)
    press Right Return
    wait_for_log_after "$mark" '\[Trailer\] modal opened' 5
    wait_for_log_after "$mark" "\\[Trailer\\] trailer from $1, playing a direct stream" 20
    wait_for_log_after "$mark" '\[Trailer\] playing' 5
}

# Without a key: a YouTube search.
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5
open_trailer 'a YouTube search'
grep -q '^ytsearch[0-9]*:Quokka Night official trailer$' "$FAKE_YT_ARGS_LOG" || fail "no YouTube search without a key"
kill_app
: >"$FAKE_YT_ARGS_LOG"

# Settings: Trailers is the third card of SYSTEM (four rows down from the first card).
: >"$E2E_LOG"
LUMORA_START_ROUTE=/settings start_lumora
wait_for_log '\[Settings\] settings read' 10
sleep 0.5
press Down Down Down Down Right Right
sleep 0.3
shot card-unset
press Return
sleep 0.6
# The dialog opens on the key row; OK opens the on-screen keyboard.
press Return
sleep 0.5
type_on_keyboard "$KEY" --done
sleep 0.5
shot dialog-typed
deadline=$(( $(date +%s) + 10 ))
until [ "$(sql "SELECT value FROM app_settings WHERE key = 'tmdb_api_keys'")" = "$KEY" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the typed TMDb key was not stored"
    sleep 0.2
done
press Escape
sleep 0.6
shot card-set
kill_app

# With the key: TMDb names the trailer, and no YouTube search runs.
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5
open_trailer 'TMDb'
sleep 2
shot modal
assert_not_black modal
if grep -q '^ytsearch' "$FAKE_YT_ARGS_LOG"; then
    fail "a YouTube search ran although TMDb had the trailer"
fi
grep -q '^https://www.youtube.com/watch?v=[A-Za-z0-9_-]\{11\}$' "$FAKE_YT_ARGS_LOG" ||
    fail "the stream of the video TMDb named was not asked for"
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
