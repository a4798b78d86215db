#!/usr/bin/env bash
# The parental lock as a user meets it, by keys alone: in Settings the lock goes on; in Live TV
# the favourites hold a channel of an adult category, and typing its number asks for the PIN
# first. The prompt shows a dot for each digit typed, never the digit; a wrong PIN is refused and
# nothing plays; the right one (the build's default, as nobody chose another) plays the channel.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" parental_pin

start_provider_sim --live 20 --movies 1 --series 1 --generate-media "$E2E_TMP/sim.mkv"
seed_sim_live_store >/dev/null
# The first playable channel sits in an adult category and is the one favourite, so Live TV opens
# on a list whose channel 1 it is.
sql "UPDATE channels SET group_title = 'XXX Night', is_favorite = 1 WHERE id = (SELECT MIN(id)
     FROM channels WHERE stream_type = 'live' AND stream_url LIKE 'http%')" >/dev/null
locked=$(sql "SELECT name FROM channels WHERE group_title = 'XXX Night'")
[ -n "$locked" ] || fail "no channel was put in the adult category"

: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1
# Home's settings button is the last of the header; Parental Control is the first card of the
# third section. Its dialog opens on "Done": Up reaches the blocking switch, then the lock.
press Up Right Right Right Right Return
wait_for_log '\[Router\] (go|push) /settings' 5
wait_for_log '\[Settings\] settings read' 5
sleep 0.5
# Parental Control opens the third row of cards, under the buffer and the font size cards.
press Down Down Down Return
sleep 0.5
press Up Up Return
wait_for_log '\[Settings\] stored parental_control' 5
[ "$(sql "SELECT value FROM app_settings WHERE key = 'parental_control'")" = "On" ] ||
    fail "the lock was not turned on"
sleep 0.3
shot lock_on
mark=$(log_lines)
press Escape
sleep 0.3
press Escape
wait_for_log_after "$mark" '\[Router\] go /$' 5
sleep 1

press Return
wait_for_log '\[Router\] (go|push) /live-tv' 5
sleep 1.5
mark=$(log_lines)
press 1
wait_for_log_after "$mark" "\[LiveTv\] channel number 1 is $locked" 5
wait_for_log_after "$mark" '\[Parental\] PIN asked: Enter Parental PIN' 5
press 9 8
sleep 0.5
shot pin_two_typed
assert_has_accent pin_two_typed
press 7 6
wait_for_log_after "$mark" '\[Parental\] PIN refused: 1 of 3' 10
sleep 0.5
shot pin_refused
if tail -n "+$((mark + 1))" "$E2E_LOG" | grep -q '\[LiveTv\] playing'; then
    fail "the channel played before the right PIN"
fi

press 0 0 0 0
wait_for_log_after "$mark" '\[Parental\] PIN accepted' 10
wait_for_log_after "$mark" "\[LiveTv\] playing $locked" 5
sleep 4
shot playing
# The preview (right pane, 506 high) shows the picture now.
preview_lit=$(convert "$E2E_SHOTS/$E2E_NAME-playing.png" -crop 800x400+1080+60 -colorspace Gray \
    -threshold 20% -format '%[fx:100*mean]' info:)
awk -v l="$preview_lit" 'BEGIN { exit !(l > 5) }' || fail "the preview shows no picture ($preview_lit%)"
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
