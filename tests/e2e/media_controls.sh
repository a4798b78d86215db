#!/usr/bin/env bash
# The desktop's media controls (MPRIS) on a private session bus: Lumora takes the player name
# only while a channel plays, reports it playing with the channel's name, pauses and plays on
# PlayPause, zaps to the next channel on Next in full screen, answers Raise, and gives the name
# up when Live TV is left.
if [ -z "${LUMORA_E2E_IN_DBUS:-}" ]; then
    export LUMORA_E2E_IN_DBUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib/lumora.sh"
run_in_xvfb "$@"
e2e_init "$1" media-controls

name=org.mpris.MediaPlayer2.lumora
mpris() {
    gdbus call --session --dest "$name" --object-path /org/mpris/MediaPlayer2 "$@"
}
player_property() {
    mpris --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "$1"
}
name_owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$name" | grep -q true
}
# wait_for_status STATUS: PlaybackStatus reads STATUS within 5 s.
wait_for_status() {
    for _ in $(seq 1 50); do
        player_property PlaybackStatus 2>/dev/null | grep -q "'$1'" && return 0
        sleep 0.1
    done
    fail "PlaybackStatus is not $1: $(player_property PlaybackStatus 2>&1)"
}
title() {
    player_property Metadata | grep -o "'xesam:title': <'[^']*'>" | sed "s/.*<'//; s/'>//"
}

start_lumora_with_live_sim
name_owned && fail "the player name is taken while nothing plays"

open_live_preview
wait_for_log '\[Mpris\] published' 10
wait_for_status Playing
first=$(title)
[ -n "$first" ] || fail "no title in the metadata: $(player_property Metadata)"
mpris --method org.mpris.MediaPlayer2.Player.PlayPause >/dev/null
wait_for_log '\[Mpris\] status: Paused' 5
wait_for_status Paused
sleep 0.5
shot paused
mpris --method org.mpris.MediaPlayer2.Player.PlayPause >/dev/null
wait_for_status Playing

# Full screen: Next is the next channel, as the remote's Next key is.
open_live_fullscreen
mpris --method org.mpris.MediaPlayer2.Player.Next >/dev/null
for _ in $(seq 1 50); do
    [ "$(title)" != "$first" ] && break
    sleep 0.1
done
[ "$(title)" != "$first" ] || fail "Next did not change the channel (still $first)"
mpris --method org.mpris.MediaPlayer2.Raise >/dev/null || fail "Raise was refused"
kill -0 "$E2E_PID" || fail "Lumora exited after the media controls"
shot next

# Leaving Live TV stops the picture and gives the name up.
press Escape
sleep 0.4
press Escape
sleep 0.6
press Escape
wait_for_log '\[Mpris\] withdrawn' 5
sleep 0.3
name_owned && fail "the player name is still taken after leaving Live TV"
echo "PASS"
