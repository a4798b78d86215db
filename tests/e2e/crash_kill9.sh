#!/usr/bin/env bash
# The app killed (SIGKILL) at seeded random moments of a first import with its guide sync, and of
# a refresh of a catalogue with favourites and watch progress. After every kill: the store passes
# SQLite's integrity check and holds the whole old state or the whole new one (never part of a
# catalogue, never a playlist without its catalogue), favourites and progress are all still
# there, the guide cache is absent or a whole guide, and the app starts again to its screen.
#   CRASH_KILLS=N   kill points per phase (default 20)   CRASH_SEED=S   the seed (default 20261217)
#   CRASH_PHASE=import|refresh   only that phase's kills (default both; ctest runs each phase as
#                                a check of its own, side by side)
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" crash-kill9

kills="${CRASH_KILLS:-20}"
seed="${CRASH_SEED:-20261217}"
db="$LUMORA_DATA_DIR/iptv_data.db"
guide="$LUMORA_DATA_DIR/custom_epg_cache.xml"
# Lists dripped out so that an import or a refresh lasts long enough to be cut anywhere.
slow_lists='action=get_live_streams=drip:60,action=get_vod_streams=drip:60,action=get_series=drip:60'
old_sizes=(--live 300 --movies 300 --series 60)   # 660 rows
new_sizes=(--live 330 --movies 320 --series 70)   # 720 rows

port=$(free_port)
start_provider_sim_on "$port" "${old_sizes[@]}" --faults "$slow_lists"
prepare_store
cp "$db" "$E2E_TMP/empty.db"

# check_store ALLOWED_ROW_COUNTS...: the store after a kill.
check_store() {
    python3 - "$db" "$guide" "$@" <<'PY' || fail "after the kill at ${at_ms} ms (point $point)"
import sqlite3, sys, os
import xml.etree.ElementTree as ET
path, guide, allowed = sys.argv[1], sys.argv[2], [int(a) for a in sys.argv[3:]]
db = sqlite3.connect(path)
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
assert ok == "ok", "integrity_check: " + ok
playlists = db.execute("SELECT id FROM playlists").fetchall()
rows = db.execute("SELECT COUNT(*) FROM channels").fetchone()[0]
marked = db.execute("SELECT value FROM app_settings WHERE key='unfinished_import_playlist' "
                    "AND value <> ''").fetchall()
if marked:
    # The app died mid-import; opening the store drops that playlist. What stays must be whole.
    dropped = int(marked[0][0])
    rows -= db.execute("SELECT COUNT(*) FROM channels WHERE playlist_id=?", (dropped,)).fetchone()[0]
    playlists = [p for p in playlists if p[0] != dropped]
if len(playlists) == 0:
    assert rows == 0, "no playlist but %d rows" % rows
    assert 0 in allowed, "the playlist is gone"
else:
    assert rows in allowed, "%d rows, expected one of %s" % (rows, allowed)
favs = db.execute("SELECT COUNT(*) FROM channels WHERE is_favorite=1").fetchone()[0]
prog = db.execute("SELECT COUNT(*) FROM channels WHERE progress_position > 0").fetchone()[0]
want = os.environ.get("CRASH_USER_STATE")
if want:
    f, p = (int(x) for x in want.split(","))
    assert favs == f and prog == p, "favourites %d/%d, progress %d/%d" % (favs, f, prog, p)
has_guide = os.path.exists(guide) and os.path.getsize(guide) > 0
if has_guide:
    root = ET.parse(guide).getroot()   # a torn file does not parse
    assert root.tag == "tv", "guide cache root " + root.tag
# What the kill found, for the summary: cut mid-import, no playlist, or which whole catalogue.
print("cut" if marked else ("empty" if not playlists else "rows%d" % rows),
      "guide" if has_guide else "noguide")
PY
}

# restart_to_screen: the app starts again on the store the kill left and reaches a screen.
restart_to_screen() {
    LUMORA_DEMO_PROVIDER="" start_lumora
    wait_for_log '\[Router\] go /(auth)?$' 20
    kill "$E2E_PID" 2>/dev/null || true
    wait "$E2E_PID" 2>/dev/null || true
}

# ---- First import (the demo account with its guide), cut at random moments ----
: >"$E2E_LOG"
started=$(date +%s%3N)
LUMORA_DEMO_PROVIDER="$SIM_URL" start_lumora
wait_for_log '\[Router\] go /$' 60
import_ms=$(( $(date +%s%3N) - started ))
sleep 1.5   # the guide sync that follows the import
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
[ "$(sql 'SELECT COUNT(*) FROM channels')" -eq 660 ] || fail "the full import stored $(sql 'SELECT COUNT(*) FROM channels') rows"
cp "$db" "$E2E_TMP/imported.db"
echo "first import to home: ${import_ms} ms"

if crash_phase_wanted import; then
point=0
for at_ms in $(kill_delays 0 $(( import_ms + 1500 )) "${seed}1" "$kills"); do
    point=$((point + 1))
    rm -f "$db" "$db-wal" "$db-shm" "$guide"
    cp "$E2E_TMP/empty.db" "$db"
    LUMORA_DEMO_PROVIDER="$SIM_URL" start_lumora
    sleep "$(ms_to_s "$at_ms")"
    kill_app
    check_store 0 660 >>"$E2E_TMP/import-states"
    restart_to_screen
    check_store 0 660 >/dev/null
done
echo "first import: $kills kill points survived; found: $(sort "$E2E_TMP/import-states" | uniq -c | tr -s ' \n' ' ')"
fi
crash_phase_wanted refresh || { echo "PASS"; exit 0; }

# ---- Refresh with favourites and progress, cut at random moments ----
python3 - "$E2E_TMP/imported.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE channels SET is_favorite=1 WHERE id IN (SELECT id FROM channels "
           "WHERE stream_type='live' ORDER BY id LIMIT 5)")
db.execute("UPDATE channels SET progress_position=600, progress_duration=5400, last_watched_at=1 "
           "WHERE id IN (SELECT id FROM channels WHERE stream_type='movie' ORDER BY id LIMIT 3)")
db.commit()
PY
export CRASH_USER_STATE="5,3"
restart_provider_sim_on "$port" "${new_sizes[@]}" --faults "$slow_lists"

# One whole refresh first, to learn how long it takes.
rm -f "$db" "$db-wal" "$db-shm"
cp "$E2E_TMP/imported.db" "$db"
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 20
sleep 1
press Up Right Right Right Return
wait_for_log '\[Home\] refresh started' 5
started=$(date +%s%3N)
wait_for_log '\[Home\] refresh succeeded' 60
refresh_ms=$(( $(date +%s%3N) - started ))
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
check_store 720 >/dev/null
echo "refresh: ${refresh_ms} ms"

point=0
for at_ms in $(kill_delays 0 $(( refresh_ms + 300 )) "${seed}2" "$kills"); do
    point=$((point + 1))
    rm -f "$db" "$db-wal" "$db-shm"
    cp "$E2E_TMP/imported.db" "$db"
    start_lumora
    wait_for_log '\[Router\] go /$' 20
    sleep 1
    press Up Right Right Right Return
    wait_for_log '\[Home\] refresh started' 5
    sleep "$(ms_to_s "$at_ms")"
    kill_app
    check_store 660 720 >>"$E2E_TMP/refresh-states"
    restart_to_screen
    check_store 660 720 >/dev/null
done
echo "refresh: $kills kill points survived; found: $(sort "$E2E_TMP/refresh-states" | uniq -c | tr -s ' \n' ' ')"
echo "PASS"
