#!/usr/bin/env bash
# Catch-up as a user meets it: from home's quick-access column open Catch-up, which opens on the
# programme on air (one press replays it from its start); then choose yesterday, go down to the
# channel list and over to the programmes, and replay one: the player opens.
# Channels come from provider-sim's M3U playlist, stored the way an Xtream import stores them, so
# their addresses have the Xtream live layout and replays use the timeshift layout.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" catchup

start_provider_sim --live 30 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
curl -sf "$SIM_URL/get.php?username=user&password=pass&type=m3u_plus" -o "$E2E_TMP/list.m3u" ||
    fail "provider-sim served no playlist"

# A first run creates the store.
LUMORA_START_ROUTE=/auth start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
seed_live_store "$E2E_TMP/list.m3u" >/dev/null
# Each channel's archive as the provider's Xtream answer gives it: one in four kept for 7 days,
# the others not ("" or 0, stored as 0).
python3 - "$LUMORA_DATA_DIR/iptv_data.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
ids = [r[0] for r in db.execute("SELECT id FROM channels WHERE stream_type = 'live' ORDER BY id")]
for i, row in enumerate(ids):
    kept = i % 4 == 0
    db.execute("UPDATE channels SET tv_archive = ?, tv_archive_duration = ? WHERE id = ?",
               ("1" if kept else "0", "7" if kept else "0", row))
db.commit()
PY

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5
# Home opens on its first tile; the quick-access column's third entry is Catch-up.
press Down Down Down Return
wait_for_log '\[Router\] push /catchup' 5
wait_for_log '\[Catchup\] [0-9]+ channels' 10
wait_for_log '\[Catchup\] (on air: |nothing on air)' 10
sleep 1
shot today
assert_not_black today
# The day bar's "Today" chip is selected: a solid accent block near the top left.
assert_has_accent_in today 900x120+0+120
if grep -q '\[Catchup\] on air: ' "$E2E_LOG"; then
    # The list opens on what is on now: one press replays it from its start.
    slot=$(sed -n 's/.*\[Catchup\] on air: //p' "$E2E_LOG" | head -1)
    mark=$(log_lines)
    press Return
    wait_for_log_after "$mark" "\[Catchup\] replay $slot from 127\.0\.0\.1 \(timeshift\)" 5
    wait_for_log_after "$mark" '\[Player\] playing from the start' 10
    leave_player
    sleep 0.5
    # From the card on air to the day bar: the channel row, the category chip, the day chip.
    press Left Left Up
else
    # Only between 23:00 and midnight, which the day's slots leave empty.
    echo "nothing on air at $(date +%H:%M)"
fi

# Yesterday, then the first channel, then its eleventh programme (the provider's whole guide
# says which: the account's guide is loaded by itself).
press Right Return Down Down Right
sleep 0.5
shot yesterday
press Down Down Down Down Down Down Down Down Down Down
sleep 0.5
shot programme
mark=$(log_lines)
press Return
wait_for_log_after "$mark" '\[Router\] push /player' 5
wait_for_log_after "$mark" '\[Catchup\] replay [0-9]{2}:[0-9]{2} - [0-9]{2}:[0-9]{2} from 127\.0\.0\.1 \(timeshift\)' 5
wait_for_log_after "$mark" '\[Player\] playing from the start' 10
sleep 2
shot player
assert_not_black player
kill -0 "$E2E_PID" || fail "Lumora exited while opening the replay"
echo "PASS"
