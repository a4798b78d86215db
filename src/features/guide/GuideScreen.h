#pragma once

#include "core/network/XtreamAddress.h"
#include "core/ui/FocusListModel.h"
#include "core/ui/ParentalGate.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/TvPlaybackController.h"
#include "features/guide/GuideCell.h"
#include "features/guide/GuideFocus.h"
#include "shared/channels/ChannelNumberEntry.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;
class ReminderBook;
class UnifiedPlayerController;

// The programme guide: channel rows of one category against a time axis of half-hours, the
// focused programme's details and the picture of the channel that plays above them. The focus
// rules are GuideFocus's; the screen turns keys into its moves, lays out the rows the view shows
// and decides what OK does with a programme: on air it plays the channel (OK again: full screen),
// in the past on a channel with an archive it replays it from its start, ahead it offers a
// reminder.
//
// Focus areas: "categories" (one row per category), "reminders" (the button below them that
// opens the reminder list) and "grid" (focusIndex: the channel row).
class GuideScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY categoriesChanged)
    Q_PROPERTY(FocusListModel* categoryFocus READ categoryFocus CONSTANT)
    Q_PROPERTY(RecordListModel* channels READ channels CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY gridChanged)
    // What the grid draws; `revision` changes whenever the cells of any shown row do.
    Q_PROPERTY(int revision READ revision NOTIFY gridChanged)
    Q_PROPERTY(int focusedRow READ focusedRow NOTIFY gridChanged)
    Q_PROPERTY(int topRow READ topRow NOTIFY gridChanged)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage CONSTANT)
    Q_PROPERTY(QVariantList axisMarks READ axisMarks NOTIFY gridChanged)
    // Where the current time stands on the axis (0 .. 1), or -1 when it is off the axis.
    Q_PROPERTY(double nowPosition READ nowPosition NOTIFY gridChanged)
    Q_PROPERTY(QString dayText READ dayText NOTIFY gridChanged)
    // The button below the categories that opens the reminder list; empty when the app keeps no
    // reminders (the button is then not drawn).
    Q_PROPERTY(QString remindersLabel READ remindersLabel CONSTANT)
    Q_PROPERTY(QVariantMap details READ details NOTIFY gridChanged)
    Q_PROPERTY(QString typedChannelNumber READ typedChannelNumber NOTIFY typedChannelNumberChanged)
    Q_PROPERTY(TvPlaybackController* playback READ playback CONSTANT)
    Q_PROPERTY(UnifiedPlayerController* player READ player NOTIFY playerChanged)
    Q_PROPERTY(QString playingName READ playingName NOTIFY playingChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    // A channel's programmes overlapping [from, to) as the guide has them (records with "title",
    // "description", "start_timestamp", "stop_timestamp"); nothing when it does not know it.
    using ProgrammeLookup =
        std::function<std::optional<RecordList>(const Record& channel, qint64 from, qint64 to)>;

    struct Services {
        DatabaseHelper* store = nullptr;
        ProgrammeLookup programmes;
        std::function<std::unique_ptr<UnifiedPlayerController>()> createPlayer;
        // Null until reminders exist: future programmes then offer none.
        ReminderBook* reminders = nullptr;
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // How many days either way Rewind and FastForward reach.
    static constexpr int kDaysBack = 7;
    static constexpr int kDaysAhead = 7;

    explicit GuideScreen(const ScreenContext& context, QObject* parent = nullptr);
    GuideScreen(const ScreenContext& context, Services services, QObject* parent = nullptr);
    ~GuideScreen() override;

    [[nodiscard]] QStringList categories() const { return m_categories; }
    [[nodiscard]] QString remindersLabel() const;
    [[nodiscard]] QString selectedCategory() const { return m_selectedCategory; }
    [[nodiscard]] FocusListModel* categoryFocus() { return &m_categoryFocus; }
    [[nodiscard]] RecordListModel* channels() { return &m_channels; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] QString emptyMessage() const;
    [[nodiscard]] int revision() const { return m_revision; }
    [[nodiscard]] int focusedRow() const { return m_focus.row(); }
    [[nodiscard]] int topRow() const { return m_focus.topRow(); }
    [[nodiscard]] int rowsPerPage() const { return m_focus.rowsPerPage(); }
    [[nodiscard]] QVariantList axisMarks() const;
    [[nodiscard]] double nowPosition() const;
    [[nodiscard]] QString dayText() const;
    [[nodiscard]] QVariantMap details() const;
    [[nodiscard]] QString typedChannelNumber() const { return m_channelNumber.typed(); }
    [[nodiscard]] TvPlaybackController* playback() { return &m_playback; }
    [[nodiscard]] UnifiedPlayerController* player() const { return m_playback.player(); }
    [[nodiscard]] QString playingName() const;

    // The cells of `row` that the axis shows: {left, width} as parts of the axis, "title",
    // "time", "gap", "focused", "onAir", "past".
    Q_INVOKABLE QVariantList cellsFor(int row) const;
    // The programme under the focus as a record ("title", ..., "start_timestamp"), empty on a
    // gap.
    [[nodiscard]] Record focusedProgramme() const;
    [[nodiscard]] Record focusedChannel() const;
    [[nodiscard]] qint64 focusTime() const { return m_focus.time(); }
    [[nodiscard]] QDate shownDate() const { return m_date; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void activate();
    Q_INVOKABLE void jumpToNow();
    Q_INVOKABLE void moveDay(int days);

signals:
    void categoriesChanged();
    void loadingChanged();
    void gridChanged();
    void typedChannelNumberChanged();
    void playerChanged();
    void playingChanged();

private:
    struct Row {
        RecordList programmes;
        QList<GuideCell> cells;
    };

    KeyResult handleGridKey(const KeyPress& key);
    KeyResult handleCategoryKey(const KeyPress& key);
    KeyResult handleRemindersKey(const KeyPress& key);
    KeyResult focusGrid();
    void openReminderList();
    QCoro::Task<> load();
    QCoro::Task<> loadChannels(QString category);
    void openCategory(const QString& category);
    void showDay(QDate date, qint64 time);
    [[nodiscard]] const Row& row(int index) const;
    void changed();
    [[nodiscard]] qint64 now() const;

    void play(const Record& channel);
    void playInPicture(const Record& channel);
    void goFullScreen(const Record& channel);
    void replayFromStart(const Record& channel, const Record& programme);
    void offerOnAir(const Record& channel, const Record& programme);
    void offerAhead(const Record& channel, const Record& programme);
    void closeDialog();

    Services m_services;
    ParentalGate m_parental;
    TvPlaybackController m_playback;
    ChannelNumberEntry m_channelNumber;
    RecordListModel m_channels;
    FocusListModel m_categoryFocus;
    GuideFocus m_focus;
    QStringList m_categories;
    QString m_selectedCategory;
    std::optional<XtreamAddress> m_account;
    Record m_playing;
    QDate m_date;
    mutable QHash<int, Row> m_rows;
    bool m_isLoading = false;
    int m_revision = 0;
    Clock::TimerId m_tick = 0;
};
