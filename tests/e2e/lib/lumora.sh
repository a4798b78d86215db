# Shared helpers for the end-to-end checks: source this file, then call start_lumora, wait_for_log,
# press, shot and the pixel checks. Every helper works inside the X server that run_in_xvfb
# started, with a fresh data folder per run.
#
#   source "$(dirname "$0")/lib/lumora.sh"
#   e2e_init "$1" startup          # build dir, test name
#   start_lumora                   # Lumora in the background, log in $E2E_LOG
#   wait_for_log '\[Router\] go /auth' 5
#   shot auth                      # build/e2e-shots/<test>-auth.png
#   assert_not_black auth
#   start_provider_sim --live 50   # the provider stand-in; its address in $SIM_URL

set -euo pipefail

e2e_init() {
    E2E_BUILD="$(cd "$1" && pwd)"
    E2E_NAME="$2"
    E2E_SHOTS="$E2E_BUILD/e2e-shots"
    E2E_TMP="$(mktemp -d)"
    E2E_LOG="$E2E_TMP/lumora.log"
    export LUMORA_DATA_DIR="$E2E_TMP/data"
    mkdir -p "$LUMORA_DATA_DIR" "$E2E_SHOTS"
    E2E_PID=""
    E2E_SIM_PID=""
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    local status=$?
    if [ -n "${E2E_SIM_PID:-}" ] && kill -0 "$E2E_SIM_PID" 2>/dev/null; then
        kill "$E2E_SIM_PID" 2>/dev/null || true
        wait "$E2E_SIM_PID" 2>/dev/null || true
    fi
    if [ -n "${E2E_PID:-}" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
    # Every run's whole log, whatever the check was about, must keep the simulator's secrets.
    if [ "$status" -eq 0 ] && ! log_keeps_secrets; then
        status=1
    fi
    rm -rf "$E2E_TMP"
    exit "$status"
}

# The simulator's account password (in queries, JSON and stream paths) and its metadata key.
E2E_SECRET_PATTERN='password=pass([^a-zA-Z0-9_]|$)|/pass/|"password" *: *"pass"|0123456789abcdef0123456789abcdef'

# log_keeps_secrets: no line of the app's log shows a secret; the lines that do are printed.
log_keeps_secrets() {
    [ -f "${E2E_LOG:-}" ] || return 0
    local leaked
    leaked=$(grep -nE "$E2E_SECRET_PATTERN" "$E2E_LOG" || true)
    if [ -n "$leaked" ]; then
        echo "FAIL: the log shows a secret:" >&2
        echo "$leaked" | head -20 >&2
        return 1
    fi
}

fail() {
    echo "FAIL: $*" >&2
    if [ -f "${E2E_LOG:-}" ]; then
        echo "--- Lumora log ---" >&2
        cat "$E2E_LOG" >&2
    fi
    exit 1
}

# Re-runs the calling script inside a fresh Xvfb of its own unless it already runs inside one. The
# screen is 1920x1080 unless E2E_SCREEN names another size (e.g. E2E_SCREEN=800x600).
# The server picks a free display itself and reports it (-displayfd), so checks that start at the
# same moment never race for one display number, and nothing is written to the working folder
# that parallel checks share. Only local clients reach it (no TCP).
run_in_xvfb() {
    if [ -n "${LUMORA_E2E_IN_XVFB:-}" ]; then
        return 0
    fi
    export LUMORA_E2E_IN_XVFB=1
    E2E_XVFB_DIR="$(mktemp -d)"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${E2E_SCREEN:-1920x1080}x24" \
        3>"$E2E_XVFB_DIR/display" >"$E2E_XVFB_DIR/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    # The server goes with the check, however the check ends (a ctest time-out included).
    trap 'kill "$E2E_XVFB_PID" 2>/dev/null; rm -rf "$E2E_XVFB_DIR"' EXIT
    trap 'exit 143' TERM INT
    local deadline=$(( $(date +%s) + 30 ))
    while [ ! -s "$E2E_XVFB_DIR/display" ]; do
        if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
            echo "FAIL: Xvfb did not start: $(cat "$E2E_XVFB_DIR/xvfb.log")" >&2
            exit 1
        fi
        sleep 0.02
    done
    local status=0
    DISPLAY=":$(head -1 "$E2E_XVFB_DIR/display")" bash "$0" "$@" || status=$?
    exit "$status"
}

start_lumora() {
    QT_QPA_PLATFORM=xcb "$E2E_BUILD/bin/Lumora" "$@" >"$E2E_LOG" 2>&1 &
    E2E_PID=$!
    E2E_STARTED_MS=$(date +%s%3N)
}

# wait_for_log REGEX SECONDS: waits until a log line matches; fails after SECONDS.
wait_for_log() {
    local pattern="$1" limit="${2:-10}"
    local deadline=$(( $(date +%s%3N) + limit * 1000 ))
    while [ "$(date +%s%3N)" -lt "$deadline" ]; do
        if grep -Eq "$pattern" "$E2E_LOG" 2>/dev/null; then
            return 0
        fi
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            fail "Lumora exited while waiting for '$pattern'"
        fi
        sleep 0.05
    done
    fail "no log line '$pattern' within ${limit}s"
}

# log_lines: how many lines the log holds now, to wait for what comes after them.
log_lines() {
    wc -l <"$E2E_LOG"
}

# From home: Movies, the first real category's grid and its first poster's details. The log line
# count before the details opened is left in DETAILS_MARK for waits on what the details do next.
open_first_film_details() {
    local mark
    press Right Return
    wait_for_log '\[Movies\] showing home' 10
    sleep 0.6
    mark=$(log_lines)
    press Left Down Down Down Down Return
    wait_for_log_after "$mark" '\[Movies\] showing grid' 10
    press Right
    sleep 1
    DETAILS_MARK=$(log_lines)
    press Return
    wait_for_log_after "$DETAILS_MARK" '\[MovieDetails\] shown' 5
}

# wait_for_log_after LINES REGEX SECONDS: like wait_for_log, ignoring the first LINES lines.
wait_for_log_after() {
    local skip="$1" pattern="$2" limit="${3:-10}"
    local deadline=$(( $(date +%s%3N) + limit * 1000 ))
    while [ "$(date +%s%3N)" -lt "$deadline" ]; do
        if tail -n "+$((skip + 1))" "$E2E_LOG" 2>/dev/null | grep -Eq "$pattern"; then
            return 0
        fi
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            fail "Lumora exited while waiting for '$pattern'"
        fi
        sleep 0.05
    done
    fail "no new log line '$pattern' within ${limit}s"
}

# Leaves the full-screen player: Back hides its controls while they show, the next Back leaves.
leave_player() {
    local at
    at=$(log_lines)
    press Escape
    sleep 1
    if ! tail -n "+$((at + 1))" "$E2E_LOG" | grep -q '\[Router\] pop /player'; then
        press Escape
    fi
    wait_for_log_after "$at" '\[Router\] pop /player' 10
}

# A simulator with 20 playable channels, a store that knows it, and Lumora on its home screen.
start_lumora_with_live_sim() {
    start_provider_sim --live 20 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
    seed_sim_live_store >/dev/null
    : >"$E2E_LOG"
    start_lumora
    wait_for_log '\[Router\] go /$' 15
    sleep 1
}

# From home: Live TV, which opens on its first category with channels (or the one used last)
# with the focus on its first channel; that channel playing in the preview.
open_live_preview() {
    press Return
    wait_for_log '\[Router\] (go|push) /live-tv' 5
    sleep 1.5
    press Return
}

# From the preview: full screen, once its overlay has hidden (while it shows, a key only wakes it).
open_live_fullscreen() {
    press Return
    wait_for_log 'full screen: on overlay: hidden' 10
    sleep 0.3
}

# kill_app: the app dies at once (SIGKILL), as on a power cut, and is reaped.
kill_app() {
    kill -9 "$E2E_PID" 2>/dev/null || true
    wait "$E2E_PID" 2>/dev/null || true
}

# kill_delays MIN_MS MAX_MS SEED COUNT: COUNT seeded moments in MIN_MS..MAX_MS, one per line;
# the same seed gives the same moments on every machine.
kill_delays() {
    python3 -c "import random,sys; r=random.Random(int(sys.argv[1]));
print('\n'.join(str(r.randint(int(sys.argv[2]), int(sys.argv[3]))) for _ in range(int(sys.argv[4]))))" \
        "$3" "$1" "$2" "$4"
}

# crash_phase_wanted NAME: whether this run of a kill check takes the phase NAME (CRASH_PHASE
# names one phase; unset, every phase runs).
crash_phase_wanted() {
    [ -z "${CRASH_PHASE:-}" ] || [ "$CRASH_PHASE" = "$1" ]
}

# ms_to_s MS: MS milliseconds as seconds, for sleep.
ms_to_s() {
    awk -v ms="$1" 'BEGIN { printf "%.3f\n", ms / 1000 }'
}

# Milliseconds since start_lumora.
elapsed_ms() {
    echo $(( $(date +%s%3N) - E2E_STARTED_MS ))
}

# press KEY...: xdotool key names (Escape, Return, Down, BackSpace ...).
press() {
    xdotool key --delay 60 "$@"
}

shot() {
    import -window root "$E2E_SHOTS/$E2E_NAME-$1.png"
}

# The share of pixels (0..100) that are not near-black in a screenshot.
lit_percent() {
    convert "$E2E_SHOTS/$E2E_NAME-$1.png" -colorspace Gray -threshold 8% -format '%[fx:100*mean]' info:
}

# Fails when a screenshot is (almost) entirely black: nothing was drawn.
assert_not_black() {
    local mean
    mean=$(convert "$E2E_SHOTS/$E2E_NAME-$1.png" -colorspace Gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.01) }' || fail "screenshot $1 is black (mean $mean)"
    local lit
    lit=$(lit_percent "$1")
    awk -v l="$lit" 'BEGIN { exit !(l > 0.05) }' || fail "screenshot $1 shows nothing (lit $lit%)"
}

# assert_pixel SHOT X Y HEX [TOLERANCE]: the pixel's colour is within TOLERANCE per channel.
assert_pixel() {
    local name="$1" x="$2" y="$3" want="$4" tol="${5:-12}"
    local got
    got=$(convert "$E2E_SHOTS/$E2E_NAME-$name.png" -format "%[hex:p{$x,$y}]" info: | cut -c1-6)
    python3 - "$got" "$want" "$tol" <<'PY' || fail "pixel ($x,$y) of $name is #$got, expected $want"
import sys
got, want, tol = sys.argv[1], sys.argv[2].lstrip('#'), int(sys.argv[3])
g = [int(got[i:i+2], 16) for i in (0, 2, 4)]
w = [int(want[i:i+2], 16) for i in (0, 2, 4)]
sys.exit(0 if all(abs(a - b) <= tol for a, b in zip(g, w)) else 1)
PY
}

# assert_has_color SHOT HEX: some pixel of the screenshot has about this colour (e.g. the accent).
assert_has_color() {
    local name="$1" want="$2"
    local count
    count=$(convert "$E2E_SHOTS/$E2E_NAME-$name.png" -fuzz 6% -fill white -opaque "$want" \
        -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
    [ "$count" -gt 50 ] || fail "screenshot $name has no $want pixels"
}

# assert_has_accent SHOT: some part of the screenshot is drawn in the gold accent, even while it
# is still fading in (red well above blue is nowhere else in the dark theme).
assert_has_accent() {
    local count
    count=$(convert "$E2E_SHOTS/$E2E_NAME-$1.png" -scale 25% -fx '(r-b>0.08 && r>1.8*b && g>1.4*b) ? 1 : 0' \
        -format '%[fx:int(mean*w*h)]' info:)
    [ "$count" -gt 20 ] || fail "screenshot $1 shows no accent-coloured pixels ($count)"
}

# assert_has_accent_in SHOT WxH+X+Y: like assert_has_accent, inside one region of the screenshot.
assert_has_accent_in() {
    local count
    count=$(convert "$E2E_SHOTS/$E2E_NAME-$1.png" -crop "$2" +repage -scale 25% \
        -fx '(r-b>0.08 && r>1.8*b && g>1.4*b) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
    [ "$count" -gt 20 ] || fail "screenshot $1 shows no accent-coloured pixels in $2 ($count)"
}

# start_provider_sim [ARGS...]: the local provider stand-in on a free port; sets SIM_URL
# (http://127.0.0.1:PORT). Stopped with the rest at exit.
start_provider_sim() {
    local out="$E2E_TMP/provider-sim.out"
    "$E2E_BUILD/bin/provider-sim" --port 0 "$@" >"$out" 2>"$E2E_TMP/provider-sim.err" &
    E2E_SIM_PID=$!
    local deadline=$(( $(date +%s) + 20 ))
    while ! grep -q '^listening on ' "$out" 2>/dev/null; do
        kill -0 "$E2E_SIM_PID" 2>/dev/null || fail "provider-sim exited: $(cat "$E2E_TMP/provider-sim.err")"
        [ "$(date +%s)" -lt "$deadline" ] || fail "provider-sim did not start"
        sleep 0.05
    done
    SIM_URL="$(sed -n 's/^listening on //p' "$out" | head -1)"
}

# sim_faults RULES: replaces the running simulator's fault rules ("" clears them).
sim_faults() {
    curl -sf --data-binary "$1" "$SIM_URL/_sim/faults" >/dev/null || fail "cannot set faults '$1'"
}

# sim_panel JSON: the web panel's playlist list (a JSON array); sim_panel_get prints it.
sim_panel() {
    curl -sf --data-binary "$1" "$SIM_URL/_sim/panel" >/dev/null || fail "cannot set the panel"
}
sim_panel_get() {
    curl -sf "$SIM_URL/_sim/panel"
}

# set_setting KEY VALUE: writes an app setting into the (already created) store.
set_setting() {
    python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$1" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)", (sys.argv[2], sys.argv[3]))
db.commit()
PY
}

# sql QUERY: runs a query on the app's store and prints the rows, one per line, fields by "|".
sql() {
    python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for row in db.execute(sys.argv[2]).fetchall():
    print("|".join("" if v is None else str(v) for v in row))
db.commit()
PY
}

# prepare_store: creates the store with a first run that contacts no web panel (the manager opens
# without the splash's sync), then points the web panel at the simulator ($SIM_URL/api).
prepare_store() {
    LUMORA_START_ROUTE=/auth start_lumora
    wait_for_log '\[Router\] go /auth' 10
    sleep 0.5
    kill "$E2E_PID"
    wait "$E2E_PID" 2>/dev/null || true
    set_setting web_panel_api_base "$SIM_URL/api"
    : >"$E2E_LOG"
}

# seed_sim_live_store: a first run creates the store, then the running simulator's M3U playlist
# goes in through seed_live_store (whose output it prints).
seed_sim_live_store() {
    curl -sf "$SIM_URL/get.php?username=user&password=pass&type=m3u_plus" -o "$E2E_TMP/list.m3u" ||
        fail "provider-sim served no playlist"
    start_lumora --windowed
    wait_for_log '\[Router\] go /auth' 10
    kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
    seed_live_store "$E2E_TMP/list.m3u"
}

# seed_live_store M3U: stores provider-sim's M3U playlist the way an Xtream import of $SIM_URL
# would (the store must exist: run Lumora once first), makes it the active playlist, and adds to
# the first category a channel without an address and one whose address is not a URL. Prints the
# stream ids of the first category's channels, in order, on one line.
seed_live_store() {
    python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$1" "$SIM_URL" <<'PY'
import re, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
cur = db.execute("INSERT INTO playlists (name, type, url, username, password) "
                 "VALUES ('Demo', 'Xtream', ?, 'user', 'pass')", (sys.argv[3],))
pid = cur.lastrowid
rows, info = [], None
for line in open(sys.argv[2], encoding="utf-8"):
    line = line.strip()
    if line.startswith("#EXTINF"):
        info = line
    elif line and not line.startswith("#") and info:
        group = re.search(r'group-title="([^"]*)"', info)
        logo = re.search(r'tvg-logo="([^"]*)"', info)
        name = info.rsplit(",", 1)[-1]
        kind = "live" if "/movie/" not in line and "/series/" not in line else "vod"
        rows.append((pid, name, line, logo.group(1) if logo else None,
                     group.group(1) if group else "General", kind))
        info = None
first = rows[0][4]
ids = [re.sub(r"\.\w+$", "", r[2].rsplit("/", 1)[-1]) for r in rows if r[4] == first]
rows += [(pid, "No Address", "", None, first, "live"),
         (pid, "Broken Address", "::not a url::", "not a logo either", first, "live")]
db.executemany("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
               "stream_type) VALUES (?, ?, ?, ?, ?, ?)", rows)
db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('active_playlist_id', ?)",
           (str(pid),))
db.commit()
print(" ".join(ids))
PY
}

# A free TCP port on 127.0.0.1, for a provider-sim that must come back on the same address.
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# start_provider_sim_on PORT [ARGS...]: start_provider_sim on a fixed port.
start_provider_sim_on() {
    local port="$1"
    shift
    start_provider_sim "$@" --port "$port"
}

# restart_provider_sim_on PORT [ARGS...]: stops the running provider-sim and starts it again on
# the same port with other arguments (say, other faults), as a provider that changed its mind.
restart_provider_sim_on() {
    if [ -n "${E2E_SIM_PID:-}" ]; then
        kill "$E2E_SIM_PID" 2>/dev/null || true
        wait "$E2E_SIM_PID" 2>/dev/null || true
        E2E_SIM_PID=""
    fi
    start_provider_sim_on "$@"
}

# wait_for_log_count REGEX COUNT SECONDS: waits until at least COUNT log lines match.
wait_for_log_count() {
    local pattern="$1" count="$2" limit="${3:-10}"
    local deadline=$(( $(date +%s%3N) + limit * 1000 ))
    while [ "$(date +%s%3N)" -lt "$deadline" ]; do
        if [ "$(grep -Ec "$pattern" "$E2E_LOG" 2>/dev/null || true)" -ge "$count" ]; then
            return 0
        fi
        kill -0 "$E2E_PID" 2>/dev/null || fail "Lumora exited while waiting for '$pattern' x$count"
        sleep 0.05
    done
    fail "fewer than $count log lines '$pattern' within ${limit}s"
}

# type_on_keyboard [--more] TEXT [--done]: types TEXT on the on-screen keyboard with the remote's
# arrows and OK only, then (--done) presses Done. The walk follows the keyboard's fixed layout
# (lib/keyboard_walk.py) from a fresh opening (on "a"), or with --more from where the previous
# call left the focus.
type_on_keyboard() {
    local keys
    keys=$(python3 "$(dirname "${BASH_SOURCE[0]}")/keyboard_walk.py" "$E2E_TMP/keyboard-walk.json" "$@")
    [ -n "$keys" ] || return 0
    # shellcheck disable=SC2086 # one xdotool name per word
    xdotool key --delay 40 $keys
}
