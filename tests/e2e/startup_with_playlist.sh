#!/usr/bin/env bash
# With a playlist already stored, the splash screen opens home ("/") instead of the playlist
# manager. The store is created by a first run of Lumora itself, then given one playlist.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" startup-with-playlist

start_lumora
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
[ -f "$LUMORA_DATA_DIR/iptv_data.db" ] || fail "the first run created no database"
python3 - "$LUMORA_DATA_DIR/iptv_data.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO playlists (name, type, url) VALUES (?, ?, ?)",
           ("Demo", "M3U", "http://127.0.0.1:9/demo.m3u"))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /splash' 10
wait_for_log '\[Router\] go /$' 5
grep -q '\[Router\] go /auth' "$E2E_LOG" && fail "went to /auth although a playlist exists"
sleep 0.6
shot home
assert_not_black home
echo "PASS"
