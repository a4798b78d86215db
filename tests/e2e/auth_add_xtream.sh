#!/usr/bin/env bash
# A fresh install adds an Xtream Codes account through the playlist manager's form with the
# keyboard: the download view replaces the manager while the catalogue arrives, then home opens
# with the new playlist.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" auth-add-xtream

# The provider, slowed a little so the download view is on screen long enough to be seen.
"$E2E_BUILD/bin/provider-sim" --port 0 --live 300 --movies 200 --series 40 \
    --faults 'action=get_series=slow:1500' >"$E2E_TMP/sim.out" 2>&1 &
SIM_PID=$!
# The check's own status must reach ctest, whatever killing the simulator returns.
trap 'status=$?; kill $SIM_PID 2>/dev/null; (exit "$status"); e2e_cleanup' EXIT
for _ in $(seq 50); do
    grep -q 'listening on' "$E2E_TMP/sim.out" && break
    sleep 0.1
done
SIM_URL=$(sed -n 's/^listening on //p' "$E2E_TMP/sim.out")
[ -n "$SIM_URL" ] || fail "provider-sim did not start"

# A first run creates the store without contacting any web panel; the panel is then the simulator.
prepare_store
start_lumora
wait_for_log '\[Router\] go /auth' 10
sleep 1.0
shot manager-empty
assert_not_black manager-empty

# Sync Web has the focus; Down enters the form's name field.
press Down
xdotool type --delay 40 'Demo TV'
press Down
xdotool type --delay 20 "$SIM_URL"
press Down
xdotool type --delay 40 'user'
press Right
xdotool type --delay 40 'pass'
press Down
sleep 0.3
shot form-filled
press Return

sleep 1.2
shot downloading
assert_not_black downloading

wait_for_log '\[Router\] go /$' 60
sleep 1.0
shot home
assert_not_black home
python3 - "$LUMORA_DATA_DIR/iptv_data.db" <<'PY' || fail "the playlist was not stored"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute("SELECT name, type FROM playlists").fetchall()
assert rows == [("Demo TV", "Xtream")], rows
live = db.execute("SELECT count(*) FROM channels WHERE stream_type = 'live'").fetchone()[0]
assert live == 300, live
PY
echo "PASS"
