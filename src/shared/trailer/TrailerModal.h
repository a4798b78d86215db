#pragma once

#include "core/player/UnifiedPlayerController.h"
#include "core/ui/KeyPress.h"
#include "core/ui/TvPlaybackController.h"
#include "shared/trailer/TrailerSession.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Clock;

// The trailer as a dialog over a details screen: it finds the trailer, plays it on a player of
// its own, and releases that player when it closes. Its focus is one of three buttons:
//   "close"       the small close button in the header (always there)
//   "playPause"   the footer's Play/Pause, while the trailer plays
//   "errorClose"  the Close button under the not-found message
// When the engine cannot open the trailer found, the dialog says "Trailer unavailable" and the
// focus goes back to the close button, the only one left.
// Keys: the back keys close it; Space toggles play/pause; select and Enter press the focused
// button; the arrows move between the buttons shown. Every key stays with the dialog.
class TrailerModal : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(TrailerSession* session READ session CONSTANT)
    Q_PROPERTY(UnifiedPlayerController* player READ player NOTIFY playerChanged)
    Q_PROPERTY(QString focusedButton READ focusedButton NOTIFY focusedButtonChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closed)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Opened by TrailerModalHost")

public:
    static inline const QString kClose = QStringLiteral("close");
    static inline const QString kPlayPause = QStringLiteral("playPause");
    static inline const QString kErrorClose = QStringLiteral("errorClose");

    TrailerModal(Clock& clock, TrailerPlayback& playback, TrailerSession::Request request,
                 QObject* parent = nullptr);
    ~TrailerModal() override;

    [[nodiscard]] QString name() const { return m_session->request().title; }
    [[nodiscard]] TrailerSession* session() const { return m_session; }
    [[nodiscard]] UnifiedPlayerController* player() const { return m_playback.player(); }
    [[nodiscard]] QString focusedButton() const { return m_focus; }
    [[nodiscard]] bool closing() const { return m_closing; }
    // The trailer was found but the engine could not play it.
    [[nodiscard]] bool failed() const { return m_playback.failed(); }
    [[nodiscard]] static QVariantMap texts();

    // Starts finding the trailer.
    void start();
    KeyResult handleKey(const KeyPress& key);

    // A tap on a button does what select does on it.
    Q_INVOKABLE void press(const QString& button);
    Q_INVOKABLE void togglePlayPause();
    // The close buttons, Back, and a click outside the panel.
    Q_INVOKABLE void close();

signals:
    void playerChanged();
    void focusedButtonChanged();
    void failedChanged();
    // Once, when the dialog goes away.
    void closed();

private:
    [[nodiscard]] QStringList buttons() const;
    void moveFocus(int step);
    void setFocusedButton(const QString& button);
    UnifiedPlayerController* ensurePlayer();

    // The kit's playback: it makes the player and tells when the engine cannot play.
    TvPlaybackController m_playback;
    bool m_failed = false;
    TrailerSession* m_session = nullptr;
    QString m_focus = kClose;
    bool m_closing = false;
};
