#!/usr/bin/env bash
# The guide address typed with a keyboard: Settings → EPG Sources, type the simulator's guide
# address into the dialog's first row (the mode turns to the custom guide by itself), fix a typo
# with Backspace, Save & Sync. The address and the mode are stored and the guide is read.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" guideurl

start_provider_sim --live 20 --movies 1 --series 1
seed_sim_live_store >/dev/null

: >"$E2E_LOG"
LUMORA_START_ROUTE=/settings start_lumora
wait_for_log '\[Settings\] settings read' 10
sleep 0.5
# EPG Sources is the second card of CONTENT. The dialog opens on Save & Sync; the address row
# is the first, four rows up.
press Right Return
sleep 0.8
press Up Up Up Up
xdotool type --delay 40 "$SIM_URL/epg/guide.xmlx"
press BackSpace
sleep 0.4
shot typed
# Down past the mode, shift and refresh rows to the buttons (Paste URL, Save & Sync, Close).
press Down Down Down Down
sleep 0.3
shot buttons
press Right Return
deadline=$(( $(date +%s) + 20 ))
until [ "$(sql "SELECT value FROM app_settings WHERE key = 'custom_epg_url'")" = "$SIM_URL/epg/guide.xml" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the typed guide address was not stored"
    sleep 0.2
done
[ "$(sql "SELECT value FROM app_settings WHERE key = 'epg_source_mode'")" = "Custom XMLTV URL" ] ||
    fail "typing an address did not switch the guide to the custom one"
deadline=$(( $(date +%s) + 20 ))
until [ -n "$(find "$LUMORA_DATA_DIR" -name custom_epg_cache.xml -size +0 2>/dev/null)" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the guide was not downloaded and kept"
    sleep 0.2
done
sleep 1.5
shot saved
# The EPG Sources card, still focused, is where it was: the cards did not scroll away.
assert_has_accent_in saved 450x160+508+198
kill -0 "$E2E_PID" || fail "Lumora exited"
echo "PASS"
