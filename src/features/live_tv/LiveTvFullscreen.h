#pragma once

#include "core/ui/KeyPress.h"
#include "core/utils/Record.h"

#include <QObject>

class FocusListModel;
class LiveTvFullscreenHost;
class LiveTvPlaying;
class Screen;
class TvPlaybackController;

// Live TV's way of watching a channel: the picture fills the window, the overlay (the channel's
// identity and a row of controls) shows on activity and hides after 4 seconds, the quick channel
// drawer picks another channel without leaving, and up/down zap through the visible list while
// the overlay is hidden. It drives the screen's playback controller and focus through the kit's
// focus API and asks the rest of its host (LiveTvFullscreenHost); the screen keeps the browsing
// view.
//
// Focus areas: "controls" (Control) and "drawer" (one row per channel of the visible list, on the
// same rows as the browsing list).
class LiveTvFullscreen : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kFocusDelayMs = 100;
    static constexpr qint64 kDrawerFocusDelayMs = 60;

    // The row of controls, left to right after the exit button at the top.
    enum Control { FsExit, FsPrev, FsPlayPause, FsNext, FsDrawer, FsAspect, FsFav };

    // What full screen works with: the screen's focus, the host's rules, the controller of the
    // picture, what plays, and the focus over the channel rows (the drawer's).
    struct Parts {
        Screen& focus;
        LiveTvFullscreenHost& host;
        TvPlaybackController& playback;
        LiveTvPlaying& playing;
        FocusListModel& rows;
    };

    explicit LiveTvFullscreen(Parts parts, QObject* parent = nullptr);

    [[nodiscard]] bool isFullscreen() const { return m_isFullscreen; }
    [[nodiscard]] bool showOverlay() const;
    [[nodiscard]] bool isDrawerOpen() const;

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

signals:
    // Full screen, the overlay or the drawer opened or closed.
    void changed();

private:
    KeyResult handleControlKey(const KeyPress& key);
    KeyResult handleDrawerKey(const KeyPress& key);
    KeyResult handleMainKey(const KeyPress& key);
    void setState(bool fullscreen, bool overlay, bool drawer);
    void show();
    void leave();
    void logState() const;

    Screen& m_focus;
    LiveTvFullscreenHost& m_host;
    TvPlaybackController& m_playback;
    LiveTvPlaying& m_playing;
    FocusListModel& m_rows;
    bool m_isFullscreen = false;
};
