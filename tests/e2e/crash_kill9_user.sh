#!/usr/bin/env bash
# The app killed (SIGKILL) at seeded random moments while the user's own data is being written:
# watch progress saved as the player is left, and a channel's favourite mark toggled over
# and over in Live TV. After every kill: the store passes SQLite's integrity check, a progress
# save is either whole or not made (at most the one in flight is lost, never an older one, never
# a zero or torn row), every favourite toggle the app finished is kept, nothing else changed, and
# the app starts again to its screen (each round's start is the previous kill's restart).
#   CRASH_KILLS=N   kill points per phase (default 20)   CRASH_SEED=S   the seed (default 20261218)
#   CRASH_PHASE=progress|favourites   only that phase's kills (default both; ctest runs each phase
#                                     as a check of its own, side by side)
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" crash-kill9-user

kills="${CRASH_KILLS:-20}"
seed="${CRASH_SEED:-20261218}"
db="$LUMORA_DATA_DIR/iptv_data.db"

start_provider_sim --live 12 --movies 1 --series 1 --media-seconds 120 \
    --generate-media "$E2E_TMP/sim.mkv"
seed_sim_live_store >/dev/null
# A film watched to 40 % (home's continue watching) and three favourite films, none of which
# any round touches.
sql "INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type,
         progress_position, progress_duration, last_watched_at)
     SELECT id, 'Test Film', '$SIM_URL/movie/user/pass/301.mkv', 'Movies', 'movie',
         48000, 120000, 1 FROM playlists" >/dev/null
sql "INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type, is_favorite)
     SELECT id, 'Kept ' || n, '$SIM_URL/movie/user/pass/40' || n || '.mkv', 'Movies', 'movie', 1
     FROM playlists, (SELECT 1 AS n UNION SELECT 2 UNION SELECT 3)" >/dev/null

# check_store: what every kill must leave. CRASH_PROGRESS lists the film's allowed positions;
# CRASH_FAVOURITE is "ID STATE..." (the toggled channel and the marks it may hold).
check_store() {
    python3 - "$db" <<'PY' || fail "after the kill at ${at_ms} ms (point $point)"
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
ok = db.execute("PRAGMA integrity_check").fetchone()[0]
assert ok == "ok", "integrity_check: " + ok
kept = db.execute("SELECT COUNT(*) FROM channels WHERE name LIKE 'Kept %' AND is_favorite=1")
assert kept.fetchone()[0] == 3, "a favourite film was lost"
pos, dur, seen = db.execute("SELECT progress_position, progress_duration, last_watched_at "
                            "FROM channels WHERE name='Test Film'").fetchone()
allowed = [int(p) for p in os.environ.get("CRASH_PROGRESS", "48000").split()]
assert pos in allowed, "film at %s ms, expected one of %s" % (pos, allowed)
assert dur and dur > 0 and seen, "the film's progress row is torn: %s %s %s" % (pos, dur, seen)
fav = os.environ.get("CRASH_FAVOURITE", "").split()
live = dict(db.execute("SELECT id, is_favorite FROM channels WHERE stream_type='live'"))
if fav:
    cid, states = int(fav[0]), [int(s) for s in fav[1:]]
    assert live[cid] in states, "channel %d marked %s, expected one of %s" % (cid, live[cid], states)
    del live[cid]
assert not any(live.values()), "a channel nobody toggled is marked"
PY
}

# ---- Progress saving: the film plays from its resume point; Back leaves the player, which
# saves where it stood, and the kill falls around that save ----
if crash_phase_wanted progress; then
point=0
for at_ms in $(kill_delays 0 120 "${seed}1" "$kills"); do
    point=$((point + 1))
    : >"$E2E_LOG"
    start_lumora
    wait_for_log '\[Home\] continue watching: 1' 20
    press Down Down Down Return
    wait_for_log '\[Player\] resuming at 48000 ms' 15
    sleep 1.5
    press Escape   # hides the controls
    sleep 0.4
    secs=$(ms_to_s "$at_ms")   # worked out first: it takes longer than a save
    press Escape &   # leaves, saving; the kill is timed from the key, not from its return
    presser=$!
    sleep "$secs"
    kill_app
    wait "$presser" 2>/dev/null || true
    # Saves are logged as they are handed to the store: the last one may be cut, never more.
    saved=$(grep -oE '\[Player\] progress saved: [0-9]+' "$E2E_LOG" | grep -oE '[0-9]+$' || true)
    allowed="$(echo 48000 $saved | tr ' ' '\n' | tail -n 2 | tr '\n' ' ')"
    CRASH_PROGRESS="$allowed" check_store
    found=$(sql "SELECT progress_position FROM channels WHERE name='Test Film'")
    echo "$([ "$found" = 48000 ] && echo unsaved || echo saved)" >>"$E2E_TMP/progress-states"
    sql "UPDATE channels SET progress_position=48000 WHERE name='Test Film'" >/dev/null
done
echo "progress: $kills kill points survived; found: $(sort "$E2E_TMP/progress-states" | uniq -c | tr -s ' \n' ' ')"
fi

# ---- Favourite toggling: a channel's heart pressed again and again, each press after the last
# one was stored, killed at random moments ----
if crash_phase_wanted favourites; then
marks="$E2E_TMP/favourite-marks"   # the last mark the app reported stored: "ID STATE"
point=0
for at_ms in $(kill_delays 0 2500 "${seed}2" "$kills"); do
    point=$((point + 1))
    : >"$E2E_LOG"
    start_lumora
    wait_for_log '\[Router\] go /$' 20
    sleep 1
    open_live_preview
    sleep 1
    press Right
    sleep 0.5
    # Counted from here: the way in may itself have toggled the heart, depending on where focus
    # lands with a favourite already marked.
    base=$(grep -c '\[LiveTv\] favourite saved' "$E2E_LOG" || true)
    presses="$E2E_TMP/presses"
    echo 0 >"$presses"
    (
        n=0
        while kill -0 "$E2E_PID" 2>/dev/null; do
            n=$((n + 1))
            echo "$n" >"$presses"
            press Return
            while kill -0 "$E2E_PID" 2>/dev/null &&
                [ "$(grep -c '\[LiveTv\] favourite saved' "$E2E_LOG" || true)" -lt $((base + n)) ]; do
                sleep 0.02
            done
        done
    ) &
    toggler=$!
    sleep "$(ms_to_s "$at_ms")"
    kill_app
    wait "$toggler" 2>/dev/null || true
    sent=$(cat "$presses")
    last=$(grep -oE '\[LiveTv\] favourite saved: [0-9]+ (on|off)' "$E2E_LOG" | tail -n 1 |
        sed -E 's/.*saved: ([0-9]+) (on|off)/\1 \2/' | sed 's/ on$/ 1/; s/ off$/ 0/')
    stored=$(( $(grep -c '\[LiveTv\] favourite saved' "$E2E_LOG" || true) - base ))
    if [ -n "$last" ]; then
        echo "$last" >"$marks"
    fi
    if [ -s "$marks" ]; then
        read -r id state <"$marks"
        # A press sent after the last stored mark may or may not have reached the store.
        if [ "$sent" -gt "$stored" ]; then
            CRASH_FAVOURITE="$id 0 1" check_store
        else
            CRASH_FAVOURITE="$id $state" check_store
        fi
    else
        check_store
    fi
    echo "$stored" >>"$E2E_TMP/toggle-counts"
done
total=$(paste -sd+ "$E2E_TMP/toggle-counts" | bc)
echo "favourites: $kills kill points survived, $total toggles stored before the kills"
fi

# The store the last kill left opens to home.
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 20
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
echo "PASS"
