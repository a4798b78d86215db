/*
 * Runs the catch-up screen: it loads the channels, keeps the chosen category, channel and day,
 * shows the matching programmes and sends one to the player. start() begins the clock and the
 * load, which ends in filterChannels(); from there each change of search, category, channel, day
 * or date leads to refreshProgrammes(). That method compares a key of channel and date, so the
 * rows are replaced only when the selection really points elsewhere. Playback goes from
 * playProgramme() through the parental guard to replayProgramme(). m_now, moved on by the ticker,
 * decides which dates the day bar stands for.
 */
#include "features/live_tv/catchup/CatchupScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/StoreAccess.h"
#include "core/database/DatabaseHelper.h"
#include "core/router/AppRouter.h"
#include "core/router/RoutePaths.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/FutureResult.h"
#include "core/utils/LogCategories.h"
#include "shared/catchup/ChannelArchive.h"
#include "shared/catchup/CatchupArchiveAddress.h"
#include "shared/catchup/CatchupReplay.h"

#include <QDebug>
#include <QUrl>
#include <QtConcurrent>

namespace {

using focusarea::kCategories;
using focusarea::kSearch;
const QString kLiveKind = QStringLiteral("live");

} // namespace

// Takes the services from the container and delegates. The lambda holds a bare pointer to the
// guide service, which therefore has to outlive the screen.
CatchupScreen::CatchupScreen(const ScreenContext& context, QObject* parent)
    : CatchupScreen(context,
                    Services{&context.container->get<StoreAccess>().db(),
                             &context.container->get<ChannelFontSizeNotifier>(),
                             [guide = &context.container->get<GuideServiceAccess>().guide()](
                                 const Record& channel, qint64 from, qint64 to) {
                                 return guide->getEpgForChannelBetween(channel, from, to);
                             }},
                    parent) {}

// m_parental and m_programmeLists are built from m_services, so the class must declare m_services
// before them: members are initialised in order of declaration, not in the order written here.
// Nothing is loaded until start().
CatchupScreen::CatchupScreen(const ScreenContext& context, Services services, QObject* parent)
    : Screen(context, parent), m_services(std::move(services)),
      m_parental(m_services.store, context.arguments),
      m_programmes({QStringLiteral("title"), QStringLiteral("genre"), QStringLiteral("time_slot"),
                    QStringLiteral("duration_str"), QStringLiteral("is_past"),
                    QStringLiteral("is_current"), QStringLiteral("has_started"),
                    QStringLiteral("description")}),
      m_programmeLists(m_services.guide), m_selectedCategory(catchuptexts::kAll), m_ticker(clock()),
      m_now(clock().wallTime()) {
    setFocus(kDays, 0);
    connect(&m_ticker, &ClockTicker::nowChanged, this, &CatchupScreen::onClockTick);
    connect(this, &Screen::closed, &m_ticker, &ClockTicker::stop);
    // The clock text depends on the time format as well as the time, so a change of format
    // announces the clock again without waiting for a tick.
    connect(&container().get<TimeFormat>(), &TimeFormat::changed, this,
            &CatchupScreen::clockChanged);
    // Every change of the field's text filters at once: the list is in memory.
    connect(&m_search, &TextFieldModel::textChanged, this, &CatchupScreen::filterChannels);
    m_categoryFocus.setCount(int(categories().size()));
    connect(&m_categoryFocus, &FocusListModel::indexChanged, this,
            &CatchupScreen::selectionChanged);
}

void CatchupScreen::start() {
    m_ticker.start();
    run(loadChannels());
}

// ---- loading and filtering ------------------------------------------------------------------

QCoro::Task<> CatchupScreen::loadChannels() {
    // Taken before the first co_await, because the screen may be closed and destroyed while the
    // coroutine is suspended.
    const auto alive = aliveGuard();
    m_isLoading = true;
    emit loadingChanged();
    try {
        // Until the first check of `alive`, the code between the awaits uses only this reference
        // and locals; touching a member there could reach a destroyed screen.
        DatabaseHelper& store = *m_services.store;
        auto namesTask = store.getCategories(kLiveKind);
        QStringList names = co_await std::move(namesTask);
        auto hiddenTask = store.getHiddenCategories(kLiveKind);
        QSet<QString> hidden = co_await std::move(hiddenTask);
        auto activeTask = store.getActivePlaylistId();
        const std::optional<qint64> active = co_await std::move(activeTask);
        auto channelsTask = store.getLiveChannels();
        RecordList channels = co_await std::move(channelsTask);
        auto playlistTask = store.getActivePlaylist();
        const std::optional<Record> playlist = co_await std::move(playlistTask);
        if (!alive) {
            co_return;
        }
        // Kept for replayProgramme(), which needs it to build the archive address; empty when
        // there is no active playlist.
        m_account = playlist ? CatchupArchiveAddress::accountOf(*playlist) : std::nullopt;
        // The lists are moved into the worker and `this` is not captured, so closing the screen
        // during the build does no harm to it. The lambda is mutable because it moves the channels
        // on into build().
        auto building = QtConcurrent::run([channels = std::move(channels), names = std::move(names),
                                           hidden = std::move(hidden), active]() mutable {
            return CatchupCatalogue::build(std::move(channels), names, hidden, active);
        });
        auto built = takeResult(std::move(building));
        CatchupCatalogue catalogue = co_await std::move(built);
        if (!alive) {
            co_return;
        }
        m_catalogue = std::move(catalogue);
        // The two fixed chips, All and Favorites, are not counted: 12 chips are logged as 10
        // categories.
        qCInfo(lcCatchup).noquote() << QStringLiteral("[Catchup] %1 channels in %2 categories")
                                           .arg(m_catalogue.channels().size())
                                           .arg(m_catalogue.categories().size() - 2);
        m_categoryFocus.setCount(int(categories().size()));
        emit categoriesChanged();
        // Also fills the programme list and sets m_onAirIndex, which the choice of focus at the
        // end of this method reads.
        filterChannels();
    } catch (const std::exception& e) {
        if (!alive) {
            co_return;
        }
        // The panes stay empty: "No channels found" and "Select a channel to view archive".
        qCWarning(lcCatchup).noquote() << "[Catchup] the channels could not be loaded:" << e.what();
    }
    // Reached after a load and after a caught error alike, so the loading state ends in both
    // cases.
    m_isLoading = false;
    emit loadingChanged();
    // What was on air is what a viewer most often came back for: the list opens on it.
    if (m_onAirIndex >= 0) {
        qCInfo(lcCatchup).noquote()
            << "[Catchup] on air:"
            << record::textOf(m_programmes.get(m_onAirIndex), QStringLiteral("time_slot"));
        setFocus(kProgrammes, m_onAirIndex);
    } else {
        qCInfo(lcCatchup).noquote() << "[Catchup] nothing on air";
        setFocus(kDays, 0);
    }
}

void CatchupScreen::filterChannels() {
    m_channels.setRows(m_catalogue.filterChannels(m_selectedCategory, m_search.text()));
    m_channelFocus.setCount(m_channels.count());
    // The selection is a position in the filtered list, not a channel. Position 7 in a list cut to
    // 3 rows goes back to 0, while position 1 stays and may now be another channel;
    // refreshProgrammes() notices that by its key.
    if (m_selectedChannelIndex >= m_channels.count()) {
        m_selectedChannelIndex = 0;
    }
    refreshProgrammes();
    emit selectionChanged();
}

// False for an empty list, where the selected index can still be 0.
bool CatchupScreen::hasSelectedChannel() const {
    return m_selectedChannelIndex >= 0 && m_selectedChannelIndex < m_channels.count();
}

Record CatchupScreen::selectedChannel() const {
    return m_channels.get(m_selectedChannelIndex);
}

QString CatchupScreen::channelTitle() const {
    return record::textOf(selectedChannel(), QStringLiteral("name"), catchuptexts::kHeaderChannel);
}

QString CatchupScreen::channelLogo() const {
    return record::textOf(selectedChannel(), QStringLiteral("logo_url")).trimmed();
}

QString CatchupScreen::archiveSummary() const {
    // A channel without an archive has nothing recorded to count.
    if (!channelArchived()) {
        return {};
    }
    // Counts the flags stored in the cards when the list was made, so the figure does not move
    // with the clock. Of 12 cards with 7 begun, 7 and 5 are passed on.
    qsizetype aired = 0;
    for (const Record& programme : m_programmes.rows()) {
        aired += programme.value(QStringLiteral("has_started")).toBool() ? 1 : 0;
    }
    return catchuptexts::kArchiveFor + CatchupDays::dayLabel(m_selectedDay, m_now) +
           QStringLiteral(" \u2022 ") +
           catchuptexts::programmeCount(aired, m_programmes.count() - aired);
}

QString CatchupScreen::archiveBadge() const {
    // Looks at the whole catalogue and not the filtered rows, so the badge stays the same while
    // the viewer searches or changes category.
    const auto longest = ChannelArchive::longestOf(m_catalogue.channels(), CatchupDays::kDayCount);
    return catchuptexts::badge(longest.has_value(), longest ? longest->days() : std::nullopt);
}

QString CatchupScreen::archiveSubtitle() const {
    const auto longest = ChannelArchive::longestOf(m_catalogue.channels(), CatchupDays::kDayCount);
    return catchuptexts::subtitle(longest.has_value(), longest ? longest->days() : std::nullopt);
}

bool CatchupScreen::channelArchived() const {
    return hasSelectedChannel() && ChannelArchive::of(selectedChannel()).has_value();
}

int CatchupScreen::archiveDays() const {
    if (!hasSelectedChannel()) {
        return 0;
    }
    const auto archive = ChannelArchive::of(selectedChannel());
    return archive ? archive->daysOffered(CatchupDays::kDayCount) : 0;
}

QStringList CatchupScreen::dayLabels() const {
    QStringList labels;
    for (int i = 0; i < CatchupDays::kDayCount; ++i) {
        labels << CatchupDays::dayLabel(i, m_now);
    }
    return labels;
}

// Names what the programme list should show. Without a selected channel the key is empty, so
// refreshProgrammes() clears the rows once and then leaves them alone.
QString CatchupScreen::programmeKey() const {
    if (!hasSelectedChannel()) {
        return {};
    }
    return CatchupProgrammeCache::keyOf(selectedChannel(),
                                        CatchupDays::dayStart(m_selectedDay, m_now));
}

// With archiveDays() at 3, days 0 to 2 get a list and day 3 onwards is empty. The day comes from
// m_now to agree with programmeKey(), but the cards are judged against the wall clock, since m_now
// moves only with the ticks.
RecordList CatchupScreen::programmesOfSelection() {
    // Nothing to replay on a channel without an archive, nor before the archive begins.
    if (!hasSelectedChannel() || m_selectedDay >= archiveDays()) {
        return {};
    }
    const Record channel = selectedChannel();
    return m_programmeLists.programmes(
        channel, record::textOf(channel, QStringLiteral("name"), catchuptexts::kHeaderChannel),
        CatchupDays::dayStart(m_selectedDay, m_now), clock().wallTime());
}

void CatchupScreen::refreshProgrammes() {
    const QString key = programmeKey();
    // Typing in the search field often leaves the same channel selected; returning here keeps the
    // rows and the programme focus untouched.
    if (key == m_programmesKey) {
        return;
    }
    m_programmesKey = key;
    m_programmes.setRows(programmesOfSelection());
    m_onAirIndex = CatchupProgrammeCache::onAirIndexOf(m_programmes.rows());
    m_programmeFocus.setCount(m_programmes.count());
    // The new list may be shorter than the old one, so the focus index goes through the focus
    // model and the index it settles on is taken back.
    if (focusArea() == kProgrammes) {
        m_programmeFocus.setIndex(focusIndex());
        setFocusIndex(m_programmeFocus.index());
    }
}

// ---- actions ----------------------------------------------------------------------------------

void CatchupScreen::selectDay(int index) {
    // Each day of the bar can be chosen, even one older than the channel's archive; its list is
    // then empty.
    if (index < 0 || index >= CatchupDays::kDayCount) {
        return;
    }
    setFocus(kDays, index);
    // Focus moves in any case, but only a different day rebuilds the list and signals a change.
    if (m_selectedDay != index) {
        m_selectedDay = index;
        refreshProgrammes();
        emit selectionChanged();
    }
}

void CatchupScreen::selectCategory(int index) {
    const QStringList chips = categories();
    if (index < 0 || index >= chips.size()) {
        return;
    }
    focusCategory(index);
    // The category is kept by name, and must be set before filterChannels(), which reads it.
    m_selectedCategory = chips.at(index);
    filterChannels();
}

// `index` counts in the filtered rows now shown, not in the catalogue.
void CatchupScreen::selectChannel(int index) {
    if (index < 0 || index >= m_channels.count()) {
        return;
    }
    setFocus(kChannels, index);
    if (m_selectedChannelIndex != index) {
        m_selectedChannelIndex = index;
        refreshProgrammes();
        emit selectionChanged();
    }
}

void CatchupScreen::playProgramme(int index) {
    if (!hasSelectedChannel() || index < 0 || index >= m_programmes.count()) {
        return;
    }
    setFocus(kProgrammes, index);
    const Record programme = m_programmes.get(index);
    // Judged now rather than when the list was made: a programme may have begun since. One that
    // has not is in no archive, and playing the live stream in its place would mislead.
    if (programme.value(QStringLiteral("start_time")).toDateTime() > clock().wallTime()) {
        qCInfo(lcCatchup).noquote() << "[Catchup] not started yet:"
                                    << record::textOf(programme, QStringLiteral("time_slot"));
        showMessage(catchuptexts::kNotStarted, QStringLiteral("info"), 3000);
        return;
    }
    playGuarded(selectedChannel(), programme);
}

// Falls back to the first row, also when the list is empty, so a caller cannot take the result as
// proof that a programme exists.
int CatchupScreen::entryProgramme() const {
    return m_onAirIndex >= 0 ? m_onAirIndex : 0;
}

// The callback holds copies of both records, so it replays what was chosen even if the selection
// or the rows change before the guard runs it.
void CatchupScreen::playGuarded(const Record& channel, const Record& programme) {
    m_parental.guard(*this, channel,
                     [this, channel, programme] { replayProgramme(channel, programme); });
}

void CatchupScreen::replayProgramme(const Record& channel, const Record& programme) {
    const QString address =
        CatchupArchiveAddress::forProgramme(channel, programme, clock().wallTime(), m_account);
    // Only the host of the address is logged, not the whole address, which is built with
    // m_account.
    qCInfo(lcCatchup).noquote() << QStringLiteral("[Catchup] replay %1 from %2 (%3)")
                                       .arg(record::textOf(programme, QStringLiteral("time_slot")),
                                            QUrl(address).host(),
                                            CatchupReplay::layoutOf(channel, address));
    Record arguments = CatchupReplay::playerArguments(channel, programme, address);
    // Nothing to do on return: the screen is shown as it was left.
    router().push(routes::kPlayer, m_parental.carry(std::move(arguments), channel));
}

void CatchupScreen::focusSearch() {
    setFocus(kSearch, 0);
}

void CatchupScreen::submitSearch() {
    // With nothing to move to, the field keeps the focus so the text can be corrected.
    if (m_channels.count() > 0) {
        // Moves the focus only; the selected channel and its programmes stay until selectChannel()
        // is called.
        setFocus(kChannels, 0);
    }
}

void CatchupScreen::clearSearch() {
    // No filter call is needed here: the constructor ties the field's textChanged to
    // filterChannels().
    m_search.clear();
}

void CatchupScreen::leave() {
    navigateBack();
}

void CatchupScreen::tapSidebarEntry(int entry) {
    openSidebarEntry(entry, -1);
}

// ---- clock ------------------------------------------------------------------------------------

QString CatchupScreen::clockText() const {
    return container().get<TimeFormat>().text(m_now.toLocalTime().time());
}

QString CatchupScreen::dateText() const {
    return CatchupDays::dateText(m_now.toLocalTime().date());
}

void CatchupScreen::onClockTick() {
    const QDateTime now = m_ticker.now();
    // Compared before m_now is overwritten, or the change of day would go unnoticed.
    const bool newDay = now.date() != m_now.date();
    // Must come before the signals, because clockText(), dateText() and dayLabels() read m_now
    // when they are asked again.
    m_now = now;
    emit clockChanged();
    if (newDay) {
        emit daysChanged();
        // The selected index stays but means another date: at midnight, index 0 goes from 8 to 9
        // March, the key changes and the list of the new day is fetched.
        refreshProgrammes();
        emit selectionChanged();
    }
}
