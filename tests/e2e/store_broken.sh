#!/usr/bin/env bash
# A store file that is no database: the splash says so with the file's path and the reason
# instead of staying on screen for ever, Back keeps the choices up, and "Start with a new store"
# keeps the old file aside (never deleting it) and goes on to the playlist manager.
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" store_broken

db="$LUMORA_DATA_DIR/iptv_data.db"
printf '#EXTM3U this is a playlist, not a database\n%.0s' $(seq 1 200) >"$db"
sum_before=$(sha256sum <"$db")

start_lumora
wait_for_log '\[Splash\] cannot read playlists' 15
sleep 1
shot dialog
assert_not_black dialog
assert_has_accent dialog
press Escape
sleep 0.6
shot after-back
assert_has_accent after-back
# Retry first, then the new store.
press Down Return
wait_for_log '\[Splash\] the old store was kept as .*iptv_data\.db\.broken-' 10
wait_for_log '\[Router\] go /auth' 10
kept=$(ls "$LUMORA_DATA_DIR"/iptv_data.db.broken-* 2>/dev/null | head -1)
[ -n "$kept" ] || fail "the old store was not kept: $(ls "$LUMORA_DATA_DIR")"
[ "$(sha256sum <"$kept")" = "$sum_before" ] || fail "the kept store is not the old file"
[ "$(sql 'SELECT COUNT(*) FROM playlists')" = 0 ] || fail "the new store is not empty"
echo "PASS"
