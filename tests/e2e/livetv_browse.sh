#!/usr/bin/env bash
# Live TV as a user meets it: open it from home, choose a category, select a channel and see its
# picture in the preview next to the guide's "NOW" card, select it again for full screen, zap with
# Down once the overlay has hidden, open the channel drawer with Left, hop through channels while
# the previous one is still opening, and back out to home.
# Channels come from provider-sim's M3U playlist, stored the way an Xtream import stores them, so
# the guide comes from the provider's short EPG. Along the way the provider misbehaves: one logo
# answers 404, one is garbage, the guide of the zapped-to channel stalls, and the category holds a
# channel without an address and one with an address that is not a URL.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" livetv

start_provider_sim --live 40 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
curl -sf "$SIM_URL/get.php?username=user&password=pass&type=m3u_plus" -o "$E2E_TMP/list.m3u" ||
    fail "provider-sim served no playlist"

# A first run creates the store.
start_lumora --windowed
wait_for_log '\[Router\] go /auth' 10
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
read -r _ second third _ < <(seed_live_store "$E2E_TMP/list.m3u")
[ -n "$third" ] || fail "the first category has fewer than three channels"
# The provider stand-in reads its faults at start: restart it on the same port with them.
port="${SIM_URL##*:}"
kill "$E2E_SIM_PID"; wait "$E2E_SIM_PID" 2>/dev/null || true
start_provider_sim --port "$port" --live 40 --movies 1 --series 1 --media "$E2E_TMP/sim.mkv" --faults \
    "/images/live/$second.png=404,/images/live/$third.png=malformed,stream_id=$second&=stall:20000"

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1.5
# Home opens on its first tile, Live TV. Favorites is empty, so Live TV opens on the first
# category that has channels, its first channel focused.
open_live_preview
sleep 4
shot browse
assert_not_black browse
# The preview (right pane, 506 high) shows moving video, not the dimmed placeholder.
preview_lit=$(convert "$E2E_SHOTS/$E2E_NAME-browse.png" -crop 800x400+1080+60 -colorspace Gray \
    -threshold 20% -format '%[fx:100*mean]' info:)
awk -v l="$preview_lit" 'BEGIN { exit !(l > 5) }' || fail "the preview shows no picture ($preview_lit%)"
# The guide's "NOW" badge: a solid accent block below the channel's name.
assert_has_accent_in browse 828x300+1068+650
# The logo that answers 404 and the garbage one fall back to the television icon: the rows keep
# drawing and the app keeps running.
kill -0 "$E2E_PID" || fail "Lumora exited with broken logos on screen"

mark=$(log_lines)
press Return
wait_for_log_after "$mark" 'full screen: on overlay: shown' 5
sleep 1
shot fullscreen
assert_not_black fullscreen
wait_for_log_after "$mark" 'full screen: on overlay: hidden drawer: closed' 10
sleep 0.3
shot fullscreen-hidden
# The zapped-to channel's guide stalls: the overlay shows the channel at once and the keys keep
# working while the guide request waits.
mark=$(log_lines)
press Down
wait_for_log_after "$mark" 'full screen: on overlay: shown' 5
sleep 1.5
shot zapped
wait_for_log_after "$mark" 'full screen: on overlay: hidden drawer: closed' 10
mark=$(log_lines)
press Left
wait_for_log_after "$mark" 'drawer: open' 5
sleep 0.8
shot drawer
assert_has_accent drawer
# Hop through channels faster than they open.
press Down Return Down Return Down Return
sleep 3
shot drawer-hopped
kill -0 "$E2E_PID" || fail "Lumora exited while zapping through opening streams"

before_back=$(log_lines)
press Escape
sleep 0.4
press Escape
sleep 0.6
press Escape
wait_for_log_after "$before_back" '\[Router\] (pop /live-tv|go /$)' 5
echo "PASS"
