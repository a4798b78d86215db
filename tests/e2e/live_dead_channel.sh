#!/usr/bin/env bash
# A live channel that cannot be played says so instead of a black picture, and Retry works once
# the provider serves it again. In full screen the provider answers 404 (after the reconnect
# attempts: "not found"), then a channel's address leads to a server that is down ("refused"),
# whose panel's other button zaps on; in the preview a provider that answers and then stalls is
# told as timed out.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" live-dead

start_lumora_with_live_sim
open_live_preview
wait_for_log '\[Player\] the stream plays' 15
open_live_fullscreen

# ---- not found, then Retry once the provider serves the channel again
sim_faults '/live/=404'
at=$(log_lines)
press Down
wait_for_log_after "$at" '\[Player\] stream lost; reconnecting in 1000 ms' 10
wait_for_log_after "$at" '\[Player\] cannot play: HTTP 404' 30
sleep 1
shot not-found
# The panel's focused Retry button is the only accent in the middle of the picture.
assert_has_accent_in not-found 1000x500+460+290
sim_faults ''
at=$(log_lines)
press Return
wait_for_log_after "$at" '\[Player\] retrying' 5
wait_for_log_after "$at" '\[Player\] the stream plays' 15
sleep 2
shot retried
assert_not_black retried
grep -q 'cannot play' <(tail -n "+$((at + 1))" "$E2E_LOG") && fail "the retried channel failed"

# ---- a server that is down: nothing listens where the channel's address leads
wait_for_log_after "$at" 'full screen: on overlay: hidden' 10
sim_faults "/live/=redirect:http://127.0.0.1:$(free_port)/down.ts"
at=$(log_lines)
press Down
wait_for_log_after "$at" '\[Player\] cannot play: refused' 30
sleep 1
shot refused
assert_has_accent_in refused 1000x500+460+290
sim_faults ''
at=$(log_lines)
press Right Return
wait_for_log_after "$at" '\[LiveTv\] playing ' 5
wait_for_log_after "$at" '\[Player\] the stream plays' 15

# ---- the preview: a provider that answers, then sends nothing
press Escape
wait_for_log_after "$at" 'full screen: off' 5
sleep 0.5
sim_faults '/live/=stall:60000'
at=$(log_lines)
press Down Return
wait_for_log_after "$at" '\[Player\] cannot play: timed out' 30
sleep 1
shot preview-timed-out
assert_not_black preview-timed-out
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
