#!/usr/bin/env bash
# A remote alone adds playlists on a fresh install: OK on each field of the playlist form opens
# the on-screen keyboard, its keys are walked with the arrows and OK, Done moves on. First an
# Xtream Codes account; then, back in the manager from home, an M3U link whose address needs the
# symbols page (? = &). Both are stored and their channels imported. No key with text is sent.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" auth-keyboard

start_provider_sim --live 40 --movies 12 --series 3
prepare_store
start_lumora
wait_for_log '\[Router\] go /auth' 10
sleep 0.8

# fill FIELD_TEXT: OK opens the keyboard on the focused field, the text is typed on it, Done.
fill() {
    local mark
    mark=$(log_lines)
    press Return
    wait_for_log_after "$mark" '\[Keyboard\] open' 5
    type_on_keyboard "$1" --done
    wait_for_log_after "$mark" '\[Keyboard\] done' 20
}

# Sync Web has the focus; Down enters the name field. Done walks name, server, user, password
# and the guide address (left empty), then Save.
press Down
fill 'Demo TV'
fill "$SIM_URL"
fill 'user'
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Keyboard\] open' 5
type_on_keyboard 'pa'
press Escape # Back closes the keyboard and keeps what was typed
wait_for_log_after "$mark" '\[Keyboard\] closed' 5
fill 'ss'    # the rest of the password; Done moves on
fill ''      # no guide address; Done leads to Save
press Return
wait_for_log '\[Router\] go /$' 60
sleep 0.5
shot home

# Home's playlist pill opens the manager; its first row has the focus. Right three times reaches
# the form, Up its tabs, Right the M3U tab, Down its name field.
press Up Return
wait_for_log '\[Router\] push /auth' 10
sleep 0.8
press Right Right Right Up Right Down
fill 'Demo M3U'
m3u="$SIM_URL/playlist.m3u?token=a1_b&list=all"
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Keyboard\] open' 5
type_on_keyboard "$SIM_URL/playlist.m3u?"
sleep 0.3
shot m3u-symbols
type_on_keyboard --more "token=a1_b&list=all" --done
wait_for_log_after "$mark" '\[Keyboard\] done' 20
fill ''
press Return
wait_for_log_count '\[Router\] (go|pop) /$' 2 60
sleep 0.5

python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" "$m3u" <<'PY' || fail "the playlists typed on the keyboard were not stored as typed"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute("SELECT name, type, url, coalesce(username, ''), coalesce(password, '') "
                  "FROM playlists ORDER BY id").fetchall()
assert rows == [("Demo TV", "Xtream", sys.argv[2], "user", "pass"),
                ("Demo M3U", "M3U", sys.argv[3], "", "")], rows
for (pid,) in db.execute("SELECT id FROM playlists"):
    live = db.execute("SELECT count(*) FROM channels WHERE playlist_id = ? AND stream_type = 'live'",
                      (pid,)).fetchone()[0]
    assert live == 40, (pid, live)
PY
echo "PASS"
