#pragma once

#include "core/ui/KeyPress.h"
#include "core/utils/Record.h"

#include <QObject>

class LiveTvScreen;
class TvPlaybackController;

// Live TV's way of watching a channel: the picture fills the window, the overlay (the channel's
// identity and a row of controls) shows on activity and hides after 4 seconds, the quick channel
// drawer picks another channel without leaving, and up/down zap through the visible list while
// the overlay is hidden. It drives the screen's playback controller and focus; the screen keeps
// the browsing view.
//
// Focus areas: "controls" (LiveTvScreen::Control) and "drawer" (one row per channel of the
// visible list).
class LiveTvFullscreen : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kFocusDelayMs = 100;
    static constexpr qint64 kDrawerFocusDelayMs = 60;

    LiveTvFullscreen(LiveTvScreen& screen, TvPlaybackController& playback);

    [[nodiscard]] bool isFullscreen() const { return m_isFullscreen; }
    [[nodiscard]] bool showOverlay() const;
    [[nodiscard]] bool isDrawerOpen() const;
    // "• " and the playing channel's category in capitals (else the selected one, else "Live TV").
    [[nodiscard]] QString overlayCategory() const;

    // The key table while in full screen; what it leaves goes to the screen-level rule.
    KeyResult handleKey(const KeyPress& key);

    void enterForChannel(const Record& channel);
    void toggle();
    // The full-screen step of Back: closes the drawer, else returns to browsing.
    void back();
    void tapVideo();
    void triggerOverlayActivity();
    void startOverlayHideTimer();
    void runControl(int control);
    void switchChannelRelative(int delta);
    void openDrawer();
    void closeDrawer();
    void selectDrawerRow(int row);
    void cycleAspectRatio();
    // The playing state changed: playing again in full screen keeps the overlay for 4 seconds.
    void playingChanged(bool playing);

private:
    KeyResult handleControlKey(const KeyPress& key);
    KeyResult handleDrawerKey(const KeyPress& key);
    KeyResult handleMainKey(const KeyPress& key);
    void setState(bool fullscreen, bool overlay, bool drawer);
    void show();
    void leave();
    void logState() const;

    LiveTvScreen& m_screen;
    TvPlaybackController& m_playback;
    bool m_isFullscreen = false;
};
