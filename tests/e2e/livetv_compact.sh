#!/usr/bin/env bash
# Live TV on a small screen (800x600): the browsing view scales down whole, and full screen uses
# the compact overlay; the drawer fits beside the picture. The screenshots are for looking at;
# the checks make sure each state drew.
export E2E_SCREEN=800x600
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" livetv-compact

start_provider_sim --live 40 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
seed_sim_live_store >/dev/null

: >"$E2E_LOG"
export LUMORA_START_ROUTE=/live-tv
start_lumora
wait_for_log '\[Router\] go /live-tv' 15
sleep 1.5
# It opens on the first category with channels, its first channel focused: play it.
press Return
sleep 4
shot browse
assert_not_black browse
assert_has_accent browse

mark=$(log_lines)
press Return
wait_for_log_after "$mark" 'full screen: on overlay: shown' 5
sleep 1
shot fullscreen
assert_not_black fullscreen
wait_for_log_after "$mark" 'full screen: on overlay: hidden drawer: closed' 10
mark=$(log_lines)
press Left
wait_for_log_after "$mark" 'drawer: open' 5
sleep 0.8
shot drawer
assert_has_accent drawer

# A channel number typed on the remote shows while it is typed and zaps once typing pauses.
press Right
sleep 0.5
mark=$(log_lines)
press 3
sleep 0.3
shot channel-number
assert_has_accent_in channel-number 300x200+$(( ${E2E_SCREEN%x*} - 340 ))+20
wait_for_log_after "$mark" '\[LiveTv\] channel number 3 is ' 5
echo "PASS"
