#!/usr/bin/env bash
# The player as a viewer meets it: a film watched to 40 % waits on home's continue watching;
# selecting its card opens the player, which resumes there with moving video; three quick presses
# of Right show the seek overlay and make one seek; the audio menu switches tracks; Back saves the
# progress and home lists the film again, further on.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" player

start_provider_sim --live 2 --movies 3 --series 1 --media-seconds 120 \
    --generate-media "$E2E_TMP/sim.mkv"

# A first run creates the store.
LUMORA_START_ROUTE=/auth start_lumora --windowed
wait_for_log '\[Router\] go /auth' 15
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" <<'PY'
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
pid = db.execute("INSERT INTO playlists (name, type, url, username, password) "
                 "VALUES ('Demo', 'Xtream', ?, 'user', 'pass')", (sys.argv[2],)).lastrowid
db.execute("INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type, "
           "progress_position, progress_duration, last_watched_at) "
           "VALUES (?, 'Test Film', ?, 'Movies', 'movie', 48000, 120000, ?)",
           (pid, sys.argv[2] + "/movie/user/pass/301.mkv", int(time.time() * 1000)))
db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('active_playlist_id', ?)",
           (str(pid),))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Home\] continue watching: 1' 20
# Home opens on the Live TV tile; the card row lies below it.
press Down Down Down Return
wait_for_log '\[Router\] push /player' 5
wait_for_log '\[Player\] resuming at 48000 ms' 15
sleep 1
shot resumed
assert_not_black resumed
sleep 1
shot resumed-later
changed=$(compare -metric AE -fuzz 5% "$E2E_SHOTS/$E2E_NAME-resumed.png" \
    "$E2E_SHOTS/$E2E_NAME-resumed-later.png" null: 2>&1 || true)
awk -v c="${changed%% *}" 'BEGIN { exit !(c > 10000) }' || fail "the picture does not move ($changed)"

# Three quick presses: 10 + 10 + 30 seconds, one seek after the pause.
mark=$(log_lines)
xdotool key --delay 80 Right Right Right
shot seeking
wait_for_log_after "$mark" '\[Player\] seek to' 5
tail -n "+$((mark + 1))" "$E2E_LOG" | grep -q '\[Player\] seeking +50s step 30 s' ||
    fail "the third press did not jump 30 s"
assert_has_accent_in seeking 700x400+610+340

# The audio menu (Auto, Off, eng, fre), at once while the controls show: from the timeline down
# to play/pause, right to volume, right to audio; the French track.
press Down Right Right Return
wait_for_log_after "$mark" '\[Player\] track menu: audio 4 tracks' 5
sleep 0.5
shot audio-menu
# The menu opens on the track that plays (on a machine without sound, none: "Auto"); the French
# track is the last row, three Downs reach it from anywhere.
press Down Down Down Return
wait_for_log_after "$mark" '\[Player\] audio track chosen: 2' 5
seeks=$(tail -n "+$((mark + 1))" "$E2E_LOG" | grep -c '\[Player\] seek to' || true)
[ "$seeks" -eq 1 ] || fail "expected one seek, saw $seeks"

# Back hides the controls, Back again leaves with the progress saved.
mark=$(log_lines)
press Escape
sleep 0.5
press Escape
wait_for_log_after "$mark" '\[Router\] pop /player' 5
wait_for_log_after "$mark" '\[Home\] continue watching: 1' 10
position=$(sql "SELECT progress_position FROM channels WHERE name = 'Test Film'")
[ "${position:-0}" -gt 90000 ] || fail "progress was not saved past the seek (${position:-none})"
shot home
assert_not_black home
echo "PASS"
