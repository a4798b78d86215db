#pragma once

#include <Qt>

// The remote-control key names used by every key table, mapped to Qt keys once. A screen asks
// "is this a back key?" rather than listing keys itself, so a remote that sends an unusual key
// is taught here and everywhere at once.
namespace TvKeys {

// Escape, the remote's Back / the browser Back, and Backspace. Screens that also treat Cancel and
// Exit as back say so with `withCancelExit`.
[[nodiscard]] constexpr bool isBack(int key, bool withCancelExit = false) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
    case Qt::Key_Backspace:
        return true;
    case Qt::Key_Cancel:
    case Qt::Key_Exit:
        return withCancelExit;
    default:
        return false;
    }
}

// The remote's OK and Enter; Space too unless a screen reserves it (a text field types it).
[[nodiscard]] constexpr bool isSelect(int key, bool withSpace = true) {
    switch (key) {
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Space:
        return withSpace;
    default:
        return false;
    }
}

[[nodiscard]] constexpr bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

[[nodiscard]] constexpr bool isPlayPause(int key) {
    return key == Qt::Key_MediaTogglePlayPause || key == Qt::Key_MediaPlay ||
           key == Qt::Key_MediaPause || key == Qt::Key_Play;
}

// Channel up and down; a live screen also takes the media Next/Previous keys for them.
[[nodiscard]] constexpr bool isChannelUp(int key) {
    return key == Qt::Key_ChannelUp || key == Qt::Key_MediaPrevious;
}

[[nodiscard]] constexpr bool isChannelDown(int key) {
    return key == Qt::Key_ChannelDown || key == Qt::Key_MediaNext;
}

// -1 for the keys that seek backwards, +1 forwards, 0 for every other key. The remote's skip
// keys reach a player as the media previous/next keys.
[[nodiscard]] constexpr int seekDirectionOf(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_AudioRewind:
    case Qt::Key_MediaPrevious:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_AudioForward:
    case Qt::Key_MediaNext:
        return +1;
    default:
        return 0;
    }
}

[[nodiscard]] constexpr bool isRewind(int key) {
    return key == Qt::Key_AudioRewind;
}

[[nodiscard]] constexpr bool isFastForward(int key) {
    return key == Qt::Key_AudioForward;
}

// The remote's Guide key: every live screen opens the programme guide with it.
[[nodiscard]] constexpr bool isGuide(int key) {
    return key == Qt::Key_Guide;
}

// Every key a media screen may act on.
[[nodiscard]] constexpr bool isMedia(int key) {
    return isPlayPause(key) || isChannelUp(key) || isChannelDown(key) || isRewind(key) ||
           isFastForward(key) || key == Qt::Key_MediaStop || key == Qt::Key_Stop;
}

} // namespace TvKeys
