#pragma once

#include "core/ui/ClockTicker.h"
#include "core/ui/FocusListModel.h"
#include "core/ui/ParentalGate.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/TextFieldModel.h"
#include "shared/catchup/CatchupArchiveAddress.h"
#include "features/live_tv/catchup/CatchupCatalogue.h"
#include "features/live_tv/catchup/CatchupChannelModel.h"
#include "features/live_tv/catchup/CatchupDays.h"
#include "features/live_tv/catchup/CatchupProgrammeCache.h"
#include "features/live_tv/catchup/CatchupTexts.h"
#include "shared/channels/ChannelFontSizeNotifier.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

class DatabaseHelper;

// Replays past broadcasts of live channels: a day of the last seven, a category, a channel, then
// one of that day's programmes, played through the player from the channel's archive address.
//
// Focus areas:
//   "sidebar"     the global sidebar (entries as GlobalSidebar::Entry)
//   "back"        the Back button
//   "search"      the channel search field (typing goes to the field)
//   "days"        the seven day chips, 0 = today
//   "categories"  the category chips
//   "channels"    the channel rows of the filtered list
//   "programmes"  the programme cards of the selected channel and day
class CatchupScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QStringList dayLabels READ dayLabels NOTIFY daysChanged)
    Q_PROPERTY(int selectedDay READ selectedDay NOTIFY selectionChanged)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY selectionChanged)
    Q_PROPERTY(int focusedCategoryIndex READ focusedCategoryIndex NOTIFY selectionChanged)
    Q_PROPERTY(CatchupChannelModel* channels READ channels CONSTANT)
    Q_PROPERTY(int selectedChannelIndex READ selectedChannelIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelectedChannel READ hasSelectedChannel NOTIFY selectionChanged)
    Q_PROPERTY(QString channelTitle READ channelTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString channelLogo READ channelLogo NOTIFY selectionChanged)
    Q_PROPERTY(RecordListModel* programmes READ programmes CONSTANT)
    Q_PROPERTY(QString archiveSummary READ archiveSummary NOTIFY selectionChanged)
    Q_PROPERTY(QString archiveBadge READ archiveBadge NOTIFY categoriesChanged)
    Q_PROPERTY(QString archiveSubtitle READ archiveSubtitle NOTIFY categoriesChanged)
    Q_PROPERTY(bool channelArchived READ channelArchived NOTIFY selectionChanged)
    Q_PROPERTY(int archiveDays READ archiveDays NOTIFY selectionChanged)
    Q_PROPERTY(int onAirIndex READ onAirIndex NOTIFY selectionChanged)
    Q_PROPERTY(TextFieldModel* search READ search CONSTANT)
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY clockChanged)
    Q_PROPERTY(ChannelFontSizeNotifier* fontSize READ fontSize CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    // What the screen reaches outside itself; tests give their own store and time.
    struct Services {
        DatabaseHelper* store = nullptr;
        ChannelFontSizeNotifier* fontSize = nullptr;
        // The guide's programmes replace the generated day of the channels it knows.
        CatchupProgrammeCache::Guide guide;
    };

    explicit CatchupScreen(const ScreenContext& context, QObject* parent = nullptr);
    CatchupScreen(const ScreenContext& context, Services services, QObject* parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] QStringList dayLabels() const;
    [[nodiscard]] int selectedDay() const { return m_selectedDay; }
    [[nodiscard]] QStringList categories() const { return m_catalogue.categories(); }
    [[nodiscard]] QString selectedCategory() const { return m_selectedCategory; }
    // The category chip focus returns to: the last one focused.
    [[nodiscard]] int focusedCategoryIndex() const { return m_categoryFocus.index(); }
    [[nodiscard]] CatchupChannelModel* channels() { return &m_channels; }
    [[nodiscard]] int selectedChannelIndex() const { return m_selectedChannelIndex; }
    [[nodiscard]] bool hasSelectedChannel() const;
    [[nodiscard]] Record selectedChannel() const;
    [[nodiscard]] QString channelTitle() const;
    [[nodiscard]] QString channelLogo() const;
    [[nodiscard]] RecordListModel* programmes() { return &m_programmes; }
    [[nodiscard]] QString archiveSummary() const;
    // The header's badge and line: the longest archive the listed channels keep.
    [[nodiscard]] QString archiveBadge() const;
    [[nodiscard]] QString archiveSubtitle() const;
    // Whether the selected channel keeps an archive, and how many days of the bar it reaches
    // (0 = none): the day chips it reaches carry the archive mark.
    [[nodiscard]] bool channelArchived() const;
    [[nodiscard]] int archiveDays() const;
    // The programme on air in the list shown, or -1: the list opens on it.
    [[nodiscard]] int onAirIndex() const { return m_onAirIndex; }
    [[nodiscard]] TextFieldModel* search() { return &m_search; }
    [[nodiscard]] QString searchText() const { return m_search.text(); }
    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] ChannelFontSizeNotifier* fontSize() const { return m_services.fontSize; }
    // The fixed texts the view draws, from the feature's one list of texts.
    [[nodiscard]] static QVariantMap texts() { return catchuptexts::viewTexts(); }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // Taps and the field's reports; keys reach the same code.
    Q_INVOKABLE void selectDay(int index);
    Q_INVOKABLE void selectCategory(int index);
    Q_INVOKABLE void selectChannel(int index);
    Q_INVOKABLE void playProgramme(int index);
    Q_INVOKABLE void focusSearch();
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void tapSidebarEntry(int entry);

signals:
    void loadingChanged();
    void daysChanged();
    void selectionChanged();
    void categoriesChanged();
    void clockChanged();

private:
    // The areas only this screen has (the shared names are in FocusAreas.h).
    static inline const QString kDays = QStringLiteral("days");
    static inline const QString kChannels = QStringLiteral("channels");
    static inline const QString kProgrammes = QStringLiteral("programmes");

    QCoro::Task<> loadChannels();
    void filterChannels();
    // A channel of a locked category asks for the parental PIN first.
    void playGuarded(const Record& channel, const Record& programme);
    // playGuarded once the parental gate let the channel through.
    void replayProgramme(const Record& channel, const Record& programme);
    // The programmes of the selected channel on the selected day; none on a day its archive
    // does not reach.
    [[nodiscard]] RecordList programmesOfSelection();
    [[nodiscard]] QString programmeKey() const;
    void refreshProgrammes();
    // The programme card that focus enters the list on: the one on air, else the first.
    [[nodiscard]] int entryProgramme() const;
    void onClockTick();

    // The key table (CatchupScreenKeys.cpp).
    KeyResult handleBackButtonKey(const KeyPress& key);
    KeyResult handleSearchKey(const KeyPress& key);
    KeyResult handleDayKey(const KeyPress& key);
    KeyResult handleCategoryKey(const KeyPress& key);
    KeyResult handleChannelKey(const KeyPress& key);
    KeyResult handleProgrammeKey(const KeyPress& key);
    [[nodiscard]] bool backKeyEditsField(const KeyPress& key) const;
    void leaveSearchField();
    void focusCategory(int index);

    Services m_services;
    ParentalGate m_parental;
    bool m_isLoading = true;
    CatchupCatalogue m_catalogue;
    // The active playlist's Xtream account, which replays come from; none for other playlists.
    std::optional<XtreamAddress> m_account;
    CatchupChannelModel m_channels;
    RecordListModel m_programmes;
    CatchupProgrammeCache m_programmeLists;
    QString m_selectedCategory;
    int m_selectedChannelIndex = 0;
    int m_selectedDay = 0;
    QString m_programmesKey;
    int m_onAirIndex = -1;
    // The focus within each list-shaped area; the categories' one also remembers the chip that
    // focus returns to.
    FocusListModel m_dayFocus{CatchupDays::kDayCount};
    FocusListModel m_categoryFocus;
    FocusListModel m_channelFocus;
    FocusListModel m_programmeFocus;
    TextFieldModel m_search;
    ClockTicker m_ticker;
    QDateTime m_now;
};
