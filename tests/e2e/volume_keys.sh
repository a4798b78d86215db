#!/usr/bin/env bash
# A remote's volume keys over Live TV's full screen: down steps the level by ten, mute silences
# and gives the level back, and the level shows for a moment over the picture.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" volume-keys

start_lumora_with_live_sim
open_live_preview
wait_for_log '\[Player\] opening a stream' 15
sleep 1.5
open_live_fullscreen

at=$(log_lines)
press XF86AudioLowerVolume XF86AudioLowerVolume
wait_for_log_after "$at" '\[Player\] volume 80 ?$' 5
sleep 0.3
shot lowered
press XF86AudioMute
wait_for_log_after "$at" '\[Player\] volume 0 muted' 5
press XF86AudioRaiseVolume
wait_for_log_after "$at" '\[Player\] volume 90 ?$' 5
# The keys change the level only: the picture stays full screen, with its bars still hidden.
grep -q 'full screen: off' <(tail -n "+$((at + 1))" "$E2E_LOG") && fail "a volume key left full screen"
kill -0 "$E2E_PID" || fail "Lumora exited after the volume keys"
echo "PASS"
