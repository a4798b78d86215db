#!/usr/bin/env bash
# A live stream that the provider drops comes back by itself: in Live TV's full screen the
# simulator resets the channel's connection, Lumora says it is reconnecting, reopens the stream
# after a second and the picture plays again without a key press.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" live-reconnect

start_lumora_with_live_sim
open_live_preview
wait_for_log '\[Player\] opening a stream' 15
open_live_fullscreen

# The next channel's connection is reset a few seconds in.
sim_faults '/live/=livereset:5000'
at=$(log_lines)
press Down
wait_for_log_after "$at" '\[Player\] stream lost; reconnecting in 1000 ms' 20
sim_faults ''
sleep 0.5
shot reconnecting
wait_for_log_after "$at" '\[Player\] reconnected' 15
sleep 2
shot playing
assert_not_black playing
grep -q 'giving up' <(tail -n "+$((at + 1))" "$E2E_LOG") && fail "the player gave up"
kill -0 "$E2E_PID" || fail "Lumora exited after the stream dropped"
echo "PASS"
