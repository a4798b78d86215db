#!/usr/bin/env bash
# Settings as a user meets them: from home to the settings screen, switch the clock to 12 hours
# and, with Fast Mode on (as a first start leaves it), the stream buffer to High Stability; quit
# and start again: both choices are still there. Then hide a category in Manage Categories and
# open Live TV: its category list is one shorter.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" settings

start_provider_sim --live 40 --movies 1 --series 1
seed_sim_live_store >/dev/null
categories=$(sql "SELECT COUNT(DISTINCT TRIM(group_title)) FROM channels WHERE stream_type = 'live' AND TRIM(group_title) <> ''")

# Home opens on the Live TV tile; the settings button is the last one of the header.
: >"$E2E_LOG"
start_lumora
wait_for_log '\[Router\] go /$' 15
sleep 1
press Up Right Right Right Right Return
wait_for_log '\[Router\] (go|push) /settings' 5
wait_for_log '\[Settings\] settings read: time format 24h buffer fastStart fast mode on' 5
sleep 0.5
shot cards
assert_not_black cards
# Time Format is the fourth card of PLAYBACK, the second section.
press Down Right Right Right Return
wait_for_log '\[Settings\] stored time_format' 5
# Stream Buffer Optimization is the first card of the same row; its dialog opens on the
# current profile (Fast Start), High Stability is two below.
press Left Left Left Return
sleep 0.5
shot buffer-dialog
press Down Down Return
wait_for_log '\[Settings\] stored buffer_profile' 5
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null || true
[ "$(sql "SELECT value FROM app_settings WHERE key = 'time_format'")" = "12h" ] ||
    fail "the time format was not stored"
[ "$(sql "SELECT value FROM app_settings WHERE key = 'buffer_profile'")" = "highStability" ] ||
    fail "the buffer profile was not stored"

# After a restart the screen reads the choice back.
: >"$E2E_LOG"
LUMORA_START_ROUTE=/settings start_lumora
# Fast Mode is still on, and the start-up kept the chosen buffer.
wait_for_log '\[Settings\] settings read: time format 12h buffer highStability fast mode on' 10
sleep 0.5
shot restarted
[ "$(sql "SELECT value FROM app_settings WHERE key = 'buffer_profile'")" = "highStability" ] ||
    fail "the start-up rewrote the buffer profile"
# Manage Categories is the third card of CONTENT.
press Right Right Return
wait_for_log '\[Router\] push /manage-categories' 5
wait_for_log "\[Categories\] live categories: $categories hidden: 0" 5
sleep 0.5
# The Live TV tab has the focus on entry; Down reaches the first card.
press Down Return
wait_for_log '\[Categories\] live stored, hidden: 1' 5
sleep 0.3
shot hidden
[ "$(sql "SELECT COUNT(*) FROM hidden_categories WHERE stream_type = 'live'")" = "1" ] ||
    fail "the hidden category was not stored"
press Escape
wait_for_log '\[Router\] pop' 5
sleep 0.5
press Escape
wait_for_log '\[Router\] go /$' 5
sleep 1
press Return
wait_for_log '\[Router\] (go|push) /live-tv' 5
wait_for_log "\[LiveTv\] categories: $((categories - 1))$" 5
sleep 1
shot livetv
assert_not_black livetv
echo "PASS"
