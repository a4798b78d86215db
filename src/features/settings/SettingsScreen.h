#pragma once

#include "core/player/MpvEngineInfo.h"
#include "core/ui/ClockTicker.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "features/settings/SettingsValues.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QTime>
#include <qcoro/qcorotask.h>

#include <optional>

class GuideDialogModel;

// "/settings": sixteen cards in four sections. A card opens a dialog, toggles a value in place or
// leads to another screen.
//
// Focus areas:
//   "back"  the header's round back button
//   "card"  focusIndex = the card's position in the whole table, section by section
// The cards are drawn four to a row, each section starting a new row, and the arrows follow that
// picture: Left/Right move along a row and stop at its ends; Up/Down go to the card above or
// below in the neighbouring row (its last card when that row is shorter), across sections; Up
// from the top row reaches the back button. Arrows are always consumed.
class SettingsScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(RecordListModel* cards READ cards CONSTANT)
    Q_PROPERTY(QStringList sectionTitles READ sectionTitles CONSTANT)
    Q_PROPERTY(QString timeText READ timeText NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    // Cards to a row, as the view draws them.
    static constexpr int kColumns = 4;

    using Values = SettingsValues;

    explicit SettingsScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] RecordListModel* cards() { return &m_cards; }
    [[nodiscard]] QStringList sectionTitles() const;
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] const Values& values() const { return m_values; }
    // True once the stored settings have been read.
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // A tap on a card: focus it, then act as select does.
    Q_INVOKABLE void tapCard(int index);
    // The card's switch used with the pointer.
    Q_INVOKABLE void toggleAutoPlay();
    Q_INVOKABLE void toggleTimeFormat();

    // What the dialogs' choices call.
    void chooseBufferProfile(const QString& name);
    void chooseSubtitle(const QString& title);
    void chooseFontSize(const QString& key);
    void choosePlaybackMode(const QString& text);
    void choosePlayerEngine(const QString& title);
    void chooseVideoDecoder(const QString& title);
    void chooseAspectRatio(const QString& name);
    // Stored at once (trimmed); empty leaves trailers to the provider and YouTube.
    void setTmdbApiKey(const QString& key);
    void setParentalLock(bool on);
    // Ignored while the lock is off.
    void setBlockAdult(bool on);
    QCoro::Task<> resetParentalPin();
    // Stores a PIN the user chose (hashed).
    QCoro::Task<> changeParentalPin(QString pin);
    // kind: "continue", "favorites", "movies", "series", "live" or "all".
    QCoro::Task<> clearData(QString kind);

    // "Tue, Mar 4".
    [[nodiscard]] static QString formatDate(const QDate& date);
    // Where a key takes the focus from card `index`: a card index, -1 for the back button, or
    // nothing when it stays.
    [[nodiscard]] static std::optional<int> cardTarget(int index, int key);
    [[nodiscard]] static int cardCount();
    [[nodiscard]] static int indexOfCard(const QString& id);

signals:
    void clockChanged();
    // Once the stored settings have been read.
    void loaded();
    // A value an open dialog shows has changed (lite mode rewrote the engine, the lock moved).
    void valuesChanged();

private:
    // How long a notice of this screen stays up.
    static constexpr qint64 kMessageMs = 4000;

    // What select on a card does: open a dialog or screen, or change the value in place.
    void activateCard(const QString& id);
    // The playlist manager; what it switched to is said here once it leaves.
    QCoro::Task<> openManager();
    QCoro::Task<> loadSettings();
    QCoro::Task<> measureCache();
    QCoro::Task<> clearAppCache();

    // The dialogs (SettingsScreenDialogs.cpp).
    void openItemDialog(const QString& id);
    void openPlayerSettingsDialog();
    void openGuideDialog();
    QCoro::Task<> saveGuide(QPointer<GuideDialogModel> dialog);
    // `reopened`: shown again after the lock moved, the focus kept on the lock.
    void openParentalDialog(bool reopened);

    void refreshCards();
    [[nodiscard]] QString valueOf(const QString& id) const;
    // Starts a preference write without waiting; a failure shows as a message.
    void store(const QString& key, const QString& value);

    RecordListModel m_cards;
    Values m_values;
    ClockTicker m_ticker;
    bool m_loaded = false;
    // Asked of the engine when the screen opens; empty until it answered.
    MpvEngineInfo::Versions m_engineVersions;
};
