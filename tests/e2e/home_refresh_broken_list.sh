#!/usr/bin/env bash
# A refresh that meets a provider's broken live channel list (an HTML page where the JSON list
# belongs, while every other answer is fine) fails with its reason on screen and leaves the
# catalogue and the favourites as they were; Live TV still opens on those favourites. Once the
# provider answers well again, the refresh goes through and the favourites follow their channels.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" refresh-broken

start_provider_sim --live 12 --movies 4 --series 2
api="$SIM_URL/player_api.php?username=user&password=pass"
curl -sf "$api&action=get_live_streams" -o "$E2E_TMP/live.json" || fail "no live list from provider-sim"
curl -sf "$api&action=get_live_categories" -o "$E2E_TMP/cats.json" || fail "no categories from provider-sim"

# A first run creates the store; then the account as an import stores it, two channels marked.
start_lumora
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
python3 - "$LUMORA_DATA_DIR/iptv_data.db" "$SIM_URL" "$E2E_TMP/live.json" "$E2E_TMP/cats.json" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
base = sys.argv[2]
pid = db.execute("INSERT INTO playlists (name, type, url, username, password, exp_date) "
                 "VALUES ('Den', 'Xtream', ?, 'user', 'pass', '0')", (base,)).lastrowid
cats = {str(c["category_id"]): c["category_name"] for c in json.load(open(sys.argv[4]))}
rows = []
live = [s for s in json.load(open(sys.argv[3])) if s.get("stream_id") not in (None, "")]
for i, s in enumerate(live):
    rows.append((pid, s.get("name") or "Unknown", "%s/user/pass/%s" % (base, s["stream_id"]),
                 s.get("stream_icon"), cats.get(str(s.get("category_id")), "Live TV"), "live",
                 1 if i in (1, 4) else 0))
db.executemany("INSERT INTO channels (playlist_id, name, stream_url, logo_url, group_title, "
               "stream_type, is_favorite) VALUES (?, ?, ?, ?, ?, ?, ?)", rows)
db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('active_playlist_id', ?)",
           (str(pid),))
db.commit()
PY
favourites() { sql "SELECT group_concat(name, '|') FROM (SELECT name FROM channels WHERE is_favorite = 1 ORDER BY name)"; }
before_favs=$(favourites)
before_rows=$(sql "SELECT count(*) FROM channels")

sim_faults 'action=get_live_streams=html'
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
wait_for_log '\[Home\] playlist: Den' 5
sleep 0.8
# Up to the playlist pill, Right past the mode pill to the refresh button.
press Up Right Right Right Return
wait_for_log '\[Home\] refresh started' 5
wait_for_log '\[Home\] refresh failed' 20
grep -q 'the live channel list could not be read). Existing data preserved.' "$E2E_LOG" ||
    fail "the refresh failed without saying the live list could not be read"
sleep 0.4
shot refresh-failed
assert_has_color refresh-failed '#C62828'
[ "$(sql "SELECT count(*) FROM channels")" = "$before_rows" ] || fail "the failed refresh changed the catalogue"
[ "$(favourites)" = "$before_favs" ] || fail "the failed refresh lost favourites: $(favourites)"

# Live TV opens on the favourites, still there.
press Down Left Left Return
wait_for_log '\[Router\] (go|push) /live-tv' 5
sleep 1.5
shot livetv-favourites
assert_not_black livetv-favourites
press Escape
wait_for_log '\[Router\] (pop /live-tv|go /$)' 5
sleep 1

# The provider answers well again: the refresh goes through and the favourites stay marked.
sim_faults ''
press Up Right Right Right Return
wait_for_log '\[Home\] refresh succeeded' 20
[ "$(favourites)" = "$before_favs" ] || fail "the refresh lost favourites: $(favourites)"
[ "$(sql "SELECT count(*) FROM channels WHERE stream_type = 'live'")" -ge "$before_rows" ] ||
    fail "the refresh stored fewer live channels than the provider lists"
echo "PASS"
