#!/usr/bin/env bash
# A fresh install opens on the splash screen and, with no playlist stored, reaches the playlist
# manager ("/auth") shortly after; Back from there lands on home.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" startup

start_lumora
wait_for_log '\[Router\] go /splash' 10
# The logo eases in over 650 ms from the first frame; most of it shows 300 ms in.
wait_for_log '\[Lumora\] first frame' 5
sleep 0.3
shot splash
assert_not_black splash
assert_pixel splash 40 40 '#0B0B0E'
assert_has_accent splash

wait_for_log '\[Router\] go /auth' 5
splash_to_auth=$(elapsed_ms)
# The splash stays at least 750 ms, and the decision must not hang on anything.
grep -n '\[Router\]' "$E2E_LOG"
sleep 0.6
shot auth
assert_not_black auth
assert_pixel auth 40 40 '#07080C'

# The window fills the screen.
geometry=$(xdotool search --name '^Lumora$' getwindowgeometry 2>/dev/null | grep Geometry || true)
echo "window $geometry; /auth reached after ${splash_to_auth} ms"
[[ "$geometry" == *"1920x1080"* ]] || fail "window is not full screen: $geometry"

press Escape
wait_for_log '\[Router\] go /$' 10
sleep 0.6
shot home
assert_not_black home
echo "PASS"
