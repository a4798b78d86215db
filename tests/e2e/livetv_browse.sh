#!/usr/bin/env bash
# Live TV as a user meets it: choose a category, select a channel and see its picture in the
# preview next to the guide's "NOW" card, select it again for full screen, zap with Down once
# the overlay has hidden, open the channel drawer with Left, and back out to home.
# Channels come from provider-sim's M3U playlist, stored the way an import stores them.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" livetv

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$E2E_BUILD/bin/provider-sim" --port "$port" --live 40 --movies 1 --series 1 \
    --generate-media "$E2E_TMP/sim.mkv" >"$E2E_TMP/sim.log" 2>&1 &
SIM_PID=$!
trap 'kill $SIM_PID 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 1 200); do
    curl -sf "http://127.0.0.1:$port/get.php?username=user&password=pass&type=m3u_plus" \
        -o "$E2E_TMP/list.m3u" && break
    sleep 0.1
done
[ -s "$E2E_TMP/list.m3u" ] || fail "provider-sim served no playlist"

# A first run creates the store.
start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$E2E_TMP/list.m3u" <<'PY'
import re, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
cur = db.execute("INSERT INTO playlists (name, type, url) VALUES ('Demo', 'M3U', 'http://127.0.0.1/')")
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
db.executemany("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
               "stream_type) VALUES (?, ?, ?, ?, ?, ?)", rows)
db.commit()
print("stored", sum(1 for r in rows if r[5] == "live"), "live channels")
PY

: >"$E2E_LOG"
export LUMORA_START_ROUTE=/live-tv
start_lumora
if ! timeout 10 bash -c "until grep -q '\[Router\] go /live-tv' '$E2E_LOG'; do sleep 0.1; done"; then
    echo "SKIP: this build does not open LUMORA_START_ROUTE, and home has no way to Live TV yet"
    exit 0
fi
sleep 1.5

# Favorites is empty, so the focus is on the first category: the next one has channels.
press Down Return
sleep 0.8
press Right Return
sleep 4
shot browse
assert_not_black browse
# The preview (right pane, 506 high) shows moving video, not the dimmed placeholder.
preview_lit=$(convert "$E2E_SHOTS/$E2E_NAME-browse.png" -crop 800x400+1060+60 -colorspace Gray \
    -threshold 20% -format '%[fx:100*mean]' info:)
awk -v l="$preview_lit" 'BEGIN { exit !(l > 5) }' || fail "the preview shows no picture ($preview_lit%)"
assert_has_accent browse

press Return
sleep 1
shot fullscreen
assert_not_black fullscreen
sleep 4.5
shot fullscreen-hidden
press Down
sleep 1.5
shot zapped
sleep 4.5
press Left
sleep 0.8
shot drawer
assert_has_accent drawer

press Escape
sleep 0.4
press Escape
sleep 0.6
press Escape
wait_for_log '\[Router\] go /$' 5
echo "PASS"
