#!/usr/bin/env bash
# A live channel chosen in Favorites opens Live TV's full screen on it (the LIVE badge, the guide
# and zapping), not the film player: Down zaps to the next favourite once the overlay hides, and
# Back returns to the favourites.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" fav-live

start_provider_sim --live 12 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
seed_sim_live_store >/dev/null
# Three favourites, in the order the favourites list shows them.
sql "UPDATE channels SET is_favorite = 1 WHERE id IN
     (SELECT id FROM channels WHERE stream_type = 'live' AND stream_url LIKE 'http%' LIMIT 3)"
mapfile -t favourites < <(sql "SELECT name FROM channels WHERE is_favorite = 1 ORDER BY id")
[ "${#favourites[@]}" -eq 3 ] || fail "the store has ${#favourites[@]} favourites"

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1
mark=$(log_lines)
press Down Return
wait_for_log_after "$mark" '\[Router\] push /favorites' 5
wait_for_log_after "$mark" '\[Favorites\] loaded: 0 movies, 0 series, 3 live' 5
sleep 0.8
mark=$(log_lines)
press Down Return
wait_for_log_after "$mark" '\[Router\] push /live-tv' 5
# The channel plays once the screen has asked its parental gate, which reads the store first.
wait_for_log_after "$mark" '\[LiveTv\] playing ' 10
first=$(tail -n "+$((mark + 1))" "$E2E_LOG" | sed -n 's/.*\[LiveTv\] playing //p' | head -1)
[ -n "$first" ] || fail "Live TV played nothing"
wait_for_log_after "$mark" 'full screen: on overlay: shown' 5
wait_for_log_after "$mark" '\[Player\] the stream plays' 15
sleep 1
shot fullscreen
assert_not_black fullscreen
# The red LIVE badge of Live TV's own full screen, top right.
convert "$E2E_SHOTS/$E2E_NAME-fullscreen.png" -crop 500x120+1420+0 +repage \
    -fx '(r>0.8 && g<0.35 && b<0.35) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info: |
    awk '{ exit !($1 > 100) }' || fail "no LIVE badge in full screen"

wait_for_log_after "$mark" 'full screen: on overlay: hidden' 10
at=$(log_lines)
press Down
wait_for_log_after "$at" '\[LiveTv\] playing ' 5
zapped=$(tail -n "+$((at + 1))" "$E2E_LOG" | sed -n 's/.*\[LiveTv\] playing //p' | head -1)
[ "$zapped" != "$first" ] || fail "Down did not zap ($zapped)"
printf '%s\n' "${favourites[@]}" | grep -qxF "$zapped" || fail "zapped to $zapped, not a favourite"
sleep 2
shot zapped
assert_not_black zapped

at=$(log_lines)
press Escape
wait_for_log_after "$at" '\[Router\] pop /live-tv' 5
sleep 0.8
shot back-in-favorites
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
