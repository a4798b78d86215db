#pragma once

#include "core/player/AppTrack.h"
#include "core/ui/KeyPress.h"
#include "core/ui/PlaybackTexts.h"
#include "core/ui/SmartSeek.h"
#include "core/ui/TvPlayerReadings.h"
#include "core/ui/TvTrackMenu.h"
#include "core/utils/Clock.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class UnifiedPlayerController;

// The state of the full-screen player's on-screen controls: which control has the focus, the
// open track menu, volume editing, the pointer over the timeline, and the accelerated seek
// (SmartSeek) that turns quick left/right presses into one growing jump committed after a pause. It
// talks to the player it is given and to the screen through callbacks; TvVideoControls.qml only
// draws it.
//
// Focus map (arrows that the table leaves alone are consumed without moving):
//   Back ── Fullscreen                 (top bar; Down goes to the timeline)
//   Timeline                           (Left/Right seek; Up to Back, Down to PlayPause)
//   PlayPause ─ NextEpisode ─ Volume ─ Audio ─ Subtitles ─ SubtitleSize ─ AspectRatio
//                                      (Up from any of them goes to the timeline)
// A key the focused control leaves goes to the overlay's own rule (Back hides, Space plays,
// the seek keys seek); what that leaves too goes back to the screen.
class TvVideoControlsState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(int focusedControl READ focusedControl NOTIFY focusChanged)
    Q_PROPERTY(int menuIndex READ menuIndex NOTIFY focusChanged)
    Q_PROPERTY(int openMenu READ openMenu NOTIFY menuChanged)
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY menuItemsChanged)
    Q_PROPERTY(QString menuTitle READ menuTitle NOTIFY menuChanged)
    Q_PROPERTY(QString menuEmptyText READ menuEmptyText NOTIFY menuChanged)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY hasNextEpisodeChanged)
    Q_PROPERTY(bool volumeEditing READ volumeEditing NOTIFY volumeEditingChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY spinnerChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoverChanged)
    Q_PROPERTY(double hoverFraction READ hoverFraction NOTIFY hoverChanged)
    Q_PROPERTY(QString hoverText READ hoverText NOTIFY hoverChanged)
    Q_PROPERTY(bool seeking READ seeking NOTIFY seekingChanged)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged)
    Q_PROPERTY(int accumulatedSeconds READ accumulatedSeconds NOTIFY seekTargetChanged)
    Q_PROPERTY(QString seekHeadline READ seekHeadline NOTIFY seekTargetChanged)
    Q_PROPERTY(QString seekOffsetText READ seekOffsetText NOTIFY seekTargetChanged)
    Q_PROPERTY(QString seekTimesText READ seekTimesText NOTIFY seekTargetChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY timelineChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY timelineChanged)
    Q_PROPERTY(double playedFraction READ playedFraction NOTIFY timelineChanged)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY timelineChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that shows the controls")

public:
    enum Control {
        None,
        Back,
        Fullscreen,
        Timeline,
        PlayPause,
        NextEpisode,
        Volume,
        Audio,
        Subtitles,
        SubtitleSize,
        AspectRatio,
        MenuItem,
    };
    Q_ENUM(Control)
    enum TrackMenuType {
        MenuNone = TvTrackMenu::None,
        MenuAudio = TvTrackMenu::Audio,
        MenuSubtitle = TvTrackMenu::Subtitle
    };
    Q_ENUM(TrackMenuType)

    static constexpr qint64 kCommitDelayMs = SmartSeek::kCommitDelayMs;
    static constexpr qint64 kPressResetMs = SmartSeek::kPressResetMs;
    static constexpr int kVolumeStep = 10;

    // What the controls ask of the screen that shows them.
    struct Callbacks {
        std::function<void()> onBack;
        std::function<void()> onHide;
        std::function<void()> onNextEpisode;
        std::function<void()> onToggleAspectRatio;
        std::function<void()> onToggleSubtitleSize;
        std::function<void(bool)> onMenuStateChanged;
        std::function<void()> onUserInteraction;
    };

    explicit TvVideoControlsState(Clock& clock, QObject* parent = nullptr);
    ~TvVideoControlsState() override;

    void setPlayer(UnifiedPlayerController* player);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    void setTitle(const QString& title);
    // Shown or hidden by the screen; becoming visible focuses the initial control.
    void setVisible(bool visible);
    // The next-episode button exists only while the screen has a next episode.
    void setHasNextEpisode(bool has);

    [[nodiscard]] QString title() const;
    [[nodiscard]] bool isVisible() const { return m_visible; }
    [[nodiscard]] int focusedControl() const { return m_focus; }
    [[nodiscard]] int menuIndex() const { return m_menuIndex; }
    [[nodiscard]] int openMenu() const { return m_menu.kind(); }
    [[nodiscard]] QVariantList menuItems() const { return m_menu.items(); }
    [[nodiscard]] QString menuTitle() const { return m_menu.title(); }
    [[nodiscard]] QString menuEmptyText() const { return m_menu.emptyText(); }
    [[nodiscard]] bool hasNextEpisode() const { return m_hasNextEpisode; }
    [[nodiscard]] bool volumeEditing() const { return m_volumeEditing; }
    [[nodiscard]] double volume() const { return m_readings.volume(); }
    [[nodiscard]] bool playing() const { return m_readings.playing(); }
    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] bool hovering() const { return m_hovering; }
    [[nodiscard]] double hoverFraction() const { return m_hoverFraction; }
    [[nodiscard]] QString hoverText() const { return m_readings.timeAt(m_hoverFraction); }
    [[nodiscard]] bool seeking() const { return m_seek.seeking(); }
    [[nodiscard]] qint64 seekTargetMs() const { return m_seek.targetMs(); }
    [[nodiscard]] int currentStep() const { return m_seek.currentStep(); }
    [[nodiscard]] int accumulatedSeconds() const { return m_seek.accumulatedSeconds(); }
    [[nodiscard]] QString seekHeadline() const;
    [[nodiscard]] QString seekOffsetText() const {
        return playbacktexts::seekOffset(m_seek.accumulatedSeconds());
    }
    [[nodiscard]] QString seekTimesText() const { return m_readings.timesText(m_seek.targetMs()); }
    [[nodiscard]] QString elapsedText() const { return playbacktexts::duration(shownAtMs()); }
    [[nodiscard]] QString totalText() const { return m_readings.totalText(); }
    [[nodiscard]] double playedFraction() const { return m_readings.fractionAt(shownAtMs()); }
    [[nodiscard]] double bufferedFraction() const { return m_readings.bufferedFraction(); }

    // The focused control's key table, then the overlay's own rule. Unhandled keys are the
    // screen's.
    KeyResult handleKey(const KeyPress& key);

    void handleSmartSeek(int direction);
    void commitSeek();
    void focusTimelineControl();
    void focusInitialControl();
    // Whether the control can have the focus now (hidden controls and, while a menu is open,
    // the timeline and bottom bar cannot).
    [[nodiscard]] bool canTakeFocus(Control control) const;

    // Pointer actions of the view; a tap on a control acts like select on it.
    Q_INVOKABLE void activate(int control);
    Q_INVOKABLE void chooseMenuItem(int row);
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void hoverTimeline(double fraction);
    Q_INVOKABLE void leaveTimeline();
    Q_INVOKABLE void tapTimeline(double fraction);
    Q_INVOKABLE void dragTimeline(double fraction);
    Q_INVOKABLE void releaseTimeline();
    Q_INVOKABLE void scrollTimeline(int direction);
    Q_INVOKABLE void toggleVolumeEditing();

signals:
    void titleChanged();
    void isVisibleChanged();
    void focusChanged();
    void menuChanged();
    void menuItemsChanged();
    void hasNextEpisodeChanged();
    void volumeEditingChanged();
    void volumeChanged();
    void playingChanged();
    void spinnerChanged();
    void hoverChanged();
    void seekingChanged();
    void currentStepChanged();
    void seekTargetChanged();
    void timelineChanged();

private:
    KeyResult handleControlKey(const KeyPress& key);
    KeyResult handleTimelineKey(const KeyPress& key);
    KeyResult handleVolumeKey(const KeyPress& key);
    KeyResult handleMenuKey(const KeyPress& key);
    KeyResult handleOverlayKey(const KeyPress& key);
    // Moves the focus when `to` can take it; an arrow that leads nowhere is still consumed.
    KeyResult moveFocus(Control to);
    void setFocus(Control control, int menuIndex = -1);
    void notifyUserInteraction();
    void openTrackMenu(TvTrackMenu::Kind kind);
    void setVolumeEditing(bool editing);
    // Where the timeline stands: the seek's target while seeking, else the position.
    [[nodiscard]] qint64 shownAtMs() const {
        return m_seek.seeking() ? m_seek.targetMs() : m_readings.positionMs();
    }
    void playOrPause();

    TvPlayerReadings m_readings;
    Callbacks m_callbacks;
    QString m_title;
    bool m_visible = true;
    bool m_hasNextEpisode = false;
    Control m_focus = None;
    int m_menuIndex = -1;
    TvTrackMenu m_menu;
    bool m_volumeEditing = false;
    bool m_hovering = false;
    double m_hoverFraction = 0;
    SmartSeek m_seek;
};
