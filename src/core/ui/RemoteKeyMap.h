#pragma once

#include <Qt>

// Living-room remotes reach X as keys (through the kernel's input layer, LIRC or an HDMI-CEC
// adapter), often as keys a keyboard would send for something else. This one table turns them into
// the keys the screens' tables know, before any screen sees them. Keys already known (the arrows,
// OK/Return, Back/XF86Back/Escape, Exit, the media Play/Pause/Stop/Next/Previous/Rewind/Forward,
// ChannelUp/Down and the digits, keypad ones included) pass unchanged.
class RemoteKeyMap {
public:
    RemoteKeyMap() = delete;

    [[nodiscard]] static constexpr int translate(int key) {
        switch (key) {
        // Remotes without channel keys send Page Up/Down for them (LIRC's and CEC's defaults).
        case Qt::Key_PageUp:
            return Qt::Key_ChannelUp;
        case Qt::Key_PageDown:
            return Qt::Key_ChannelDown;
        // A remote's Play and Pause keys that arrive as the older media names.
        case Qt::Key_Play:
            return Qt::Key_MediaTogglePlayPause;
        case Qt::Key_Stop:
            return Qt::Key_MediaStop;
        // Menu and Info open nothing of their own: they wake the overlay or the controls like any
        // other key in full screen, and the OK key's role stays OK's.
        default:
            return key;
        }
    }
};
