#!/usr/bin/env bash
# A trailer as a user meets it: Movies → a poster's details → Trailer. The lookup runs the
# stand-in yt-dlp (LUMORA_YT_DLP), which answers a muxed stream of provider-sim's clip; the modal
# plays it over the details, Back closes only the modal and focus stays on Trailer, and a title
# full of shell characters reaches the tool as one argument after "--".
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" trailer

start_provider_sim --live 2 --movies 30 --series 2 --generate-media "$E2E_TMP/sim.mkv"
export LUMORA_YT_DLP="$(cd "$(dirname "$0")" && pwd)/lib/fake-yt-dlp"
export FAKE_YT_ARGS_LOG="$E2E_TMP/yt-dlp.args"
export FAKE_YT_MEDIA_URL="$SIM_URL/movie/user/pass/1.mkv"

start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true

# One movie category holding a title that would do harm if a shell ever saw it.
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" <<'PY'
import sqlite3, sys
db_path, base = sys.argv[1], sys.argv[2]
db = sqlite3.connect(db_path)
pid = db.execute("INSERT INTO playlists (name, type, url, username, password) "
                 "VALUES ('Demo', 'M3U', ?, '', '')", (base + "/playlist.m3u",)).lastrowid
title = "Quokka; $(touch /tmp/lumora-pwned) \"Night\" `id`"
db.execute("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
           "stream_type) VALUES (?, ?, ?, NULL, 'Trailers', 'movie')",
           (pid, title, base + "/movie/user/pass/1.mkv"))
for key, value in (("active_playlist_id", str(pid)), ("tmdb_api_keys", "")):
    db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)", (key, value))
db.commit()
PY
rm -f /tmp/lumora-pwned

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5

# Movies, then the first real category's grid and its only poster.
open_first_film_details
sleep 0.8

# Right from Play is Trailer.
mark=$(log_lines)
press Right Return
wait_for_log_after "$mark" '\[Trailer\] modal opened' 5
wait_for_log_after "$mark" '\[Trailer\] trailer from a YouTube search, playing a direct stream' 20
wait_for_log_after "$mark" '\[Trailer\] playing' 5
sleep 2.5
shot modal
assert_not_black modal

# Back closes the modal only: the details stay, with the focus on Trailer.
mark=$(log_lines)
press Escape
wait_for_log_after "$mark" '\[Trailer\] modal closed' 5
sleep 0.6
if tail -n "+$((mark + 1))" "$E2E_LOG" | grep -q '\[Router\] pop /movie-details'; then
    fail "Back left the details screen instead of closing only the trailer"
fi
shot details-after
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Trailer\] modal opened' 5
press Escape
wait_for_log_after "$mark" '\[Trailer\] modal closed' 5

# The title reached the tool whole, as the search text after "--", and nothing ran it.
[ ! -e /tmp/lumora-pwned ] || fail "a title ran as a command"
grep -qx -- '--' "$FAKE_YT_ARGS_LOG" || fail "the search text was not set apart by --"
grep -q '^ytsearch[0-9]*:Quokka' "$FAKE_YT_ARGS_LOG" || fail "no YouTube search for the title"
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
