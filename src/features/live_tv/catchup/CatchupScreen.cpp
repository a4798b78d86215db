#include "features/live_tv/catchup/CatchupScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/GlobalSidebar.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/StoreAccess.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/LogCategories.h"
#include "features/live_tv/catchup/CatchupArchiveAddress.h"
#include "features/live_tv/catchup/CatchupDays.h"
#include "features/live_tv/catchup/CatchupGuideDay.h"
#include "features/live_tv/catchup/CatchupSchedule.h"
#include "features/live_tv/catchup/CatchupSourceTemplate.h"
#include "features/live_tv/catchup/CatchupTexts.h"
#include "features/live_tv/ChannelArchive.h"
#include "core/utils/FutureResult.h"
#include "core/router/RoutePaths.h"

#include <QDebug>
#include <QUrl>
#include <QtConcurrent>

namespace {

using focusarea::kBack;
using focusarea::kSearch;
using focusarea::kSidebar;
const QString kDays = QStringLiteral("days");
using focusarea::kCategories;
const QString kChannels = QStringLiteral("channels");
const QString kProgrammes = QStringLiteral("programmes");
const QString kLiveKind = QStringLiteral("live");

} // namespace

CatchupScreen::CatchupScreen(const ScreenContext& context, QObject* parent)
    : CatchupScreen(context,
                    Services{&context.container->get<StoreAccess>().db(),
                             &context.container->get<ChannelFontSizeNotifier>(),
                             [guide = &context.container->get<GuideServiceAccess>().guide()](
                                 const Record& channel, qint64 from, qint64 to) {
                                 return guide->getEpgForChannelBetween(channel, from, to);
                             }},
                    parent) {}

CatchupScreen::CatchupScreen(const ScreenContext& context, Services services, QObject* parent)
    : Screen(context, parent), m_services(std::move(services)),
      m_parental(m_services.store, context.arguments),
      m_programmes({QStringLiteral("title"), QStringLiteral("genre"), QStringLiteral("time_slot"),
                    QStringLiteral("duration_str"), QStringLiteral("is_past"),
                    QStringLiteral("is_current"), QStringLiteral("has_started"),
                    QStringLiteral("description")}),
      m_selectedCategory(catchuptexts::kAll), m_ticker(clock()), m_now(clock().wallTime()) {
    setFocus(kDays, 0);
    connect(&m_ticker, &ClockTicker::nowChanged, this, &CatchupScreen::onClockTick);
    connect(this, &Screen::closed, &m_ticker, &ClockTicker::stop);
    connect(&container().get<TimeFormat>(), &TimeFormat::changed, this,
            &CatchupScreen::clockChanged);
    // Every change of the field's text filters at once: the list is in memory.
    connect(&m_search, &TextFieldModel::textChanged, this, &CatchupScreen::_filterChannels);
}

void CatchupScreen::start() {
    m_ticker.start();
    run(_loadChannels());
}

// ---- loading and filtering ------------------------------------------------------------------

QCoro::Task<> CatchupScreen::_loadChannels() {
    const auto alive = aliveGuard();
    m_isLoading = true;
    emit loadingChanged();
    try {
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
        m_account = playlist ? CatchupArchiveAddress::accountOf(*playlist) : std::nullopt;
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
        qCInfo(lcCatchup).noquote() << QStringLiteral("[Catchup] %1 channels in %2 categories")
                                           .arg(m_catalogue.channels().size())
                                           .arg(m_catalogue.categories().size() - 2);
        emit categoriesChanged();
        _filterChannels();
    } catch (const std::exception& e) {
        if (!alive) {
            co_return;
        }
        // The panes stay empty: "No channels found" and "Select a channel to view archive".
        qCWarning(lcCatchup).noquote() << "[Catchup] the channels could not be loaded:" << e.what();
    }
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

void CatchupScreen::_filterChannels() {
    m_channels.setRows(m_catalogue._filterChannels(m_selectedCategory, m_search.text()));
    if (m_selectedChannelIndex >= m_channels.count()) {
        m_selectedChannelIndex = 0;
    }
    refreshProgrammes();
    emit selectionChanged();
}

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
    qsizetype aired = 0;
    for (const Record& programme : m_programmes.rows()) {
        aired += programme.value(QStringLiteral("has_started")).toBool() ? 1 : 0;
    }
    return catchuptexts::kArchiveFor + CatchupDays::_getDayLabel(m_selectedDay, m_now) +
           QStringLiteral(" \u2022 ") +
           catchuptexts::programmeCount(aired, m_programmes.count() - aired);
}

QString CatchupScreen::archiveBadge() const {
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
        labels << CatchupDays::_getDayLabel(i, m_now);
    }
    return labels;
}

QString CatchupScreen::programmeKey() const {
    if (!hasSelectedChannel()) {
        return {};
    }
    // Keyed by the calendar day rather than its index: after midnight "Yesterday" is another day.
    return record::textOf(selectedChannel(), QStringLiteral("id"), QStringLiteral("0")) +
           QLatin1Char('-') +
           CatchupDays::_getDateForDayIndex(m_selectedDay, m_now).date().toString(Qt::ISODate);
}

RecordList CatchupScreen::_getProgramsForSelectedChannelAndDay() {
    const QString key = programmeKey();
    if (key.isEmpty()) {
        return {};
    }
    if (const auto it = m_programmeCache.constFind(key); it != m_programmeCache.cend()) {
        return *it;
    }
    // Nothing to replay on a channel without an archive, nor before the archive begins.
    if (m_selectedDay >= archiveDays()) {
        return {};
    }
    // Made once and kept while the screen lives, so "past" and "on air" keep the moment the list
    // was first shown.
    const QDateTime now = clock().wallTime();
    const Record channel = selectedChannel();
    const QString name =
        record::textOf(channel, QStringLiteral("name"), catchuptexts::kHeaderChannel);
    const QDateTime dayStart = CatchupDays::_getDateForDayIndex(m_selectedDay, m_now);
    RecordList list;
    if (m_services.guide) {
        const QDateTime dayEnd(dayStart.date().addDays(1), QTime(0, 0));
        const std::optional<RecordList> entries =
            m_services.guide(channel, dayStart.toSecsSinceEpoch(), dayEnd.toSecsSinceEpoch());
        if (entries) {
            list = CatchupGuideDay::programmes(*entries, name, dayStart, now);
        }
    }
    if (list.isEmpty()) {
        list = CatchupSchedule::_generateRealisticDaySchedule(name, dayStart, now);
    }
    m_programmeCache.insert(key, list);
    return list;
}

void CatchupScreen::refreshProgrammes() {
    const QString key = programmeKey();
    if (key == m_programmesKey) {
        return;
    }
    m_programmesKey = key;
    m_programmes.setRows(_getProgramsForSelectedChannelAndDay());
    m_onAirIndex = -1;
    for (int i = 0; i < m_programmes.count(); ++i) {
        if (m_programmes.get(i).value(QStringLiteral("is_current")).toBool()) {
            m_onAirIndex = i;
            break;
        }
    }
    if (focusArea() == kProgrammes && focusIndex() >= m_programmes.count()) {
        setFocus(kProgrammes, std::max(0, m_programmes.count() - 1));
    }
}

// ---- actions ----------------------------------------------------------------------------------

void CatchupScreen::selectDay(int index) {
    if (index < 0 || index >= CatchupDays::kDayCount) {
        return;
    }
    setFocus(kDays, index);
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
    m_selectedCategory = chips.at(index);
    _filterChannels();
}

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
    _playCatchupProgram(selectedChannel(), programme);
}

int CatchupScreen::entryProgramme() const {
    return m_onAirIndex >= 0 ? m_onAirIndex : 0;
}

void CatchupScreen::_playCatchupProgram(const Record& channel, const Record& programme) {
    m_parental.guard(*this, channel,
                     [this, channel, programme] { replayProgramme(channel, programme); });
}

void CatchupScreen::replayProgramme(const Record& channel, const Record& programme) {
    const QString address =
        CatchupArchiveAddress::forProgramme(channel, programme, clock().wallTime(), m_account);
    // Archive addresses carry the account's credentials: the host and the layout only.
    const char* layout = CatchupSourceTemplate::of(channel)               ? "channel template"
                         : address.contains(QLatin1String("/timeshift/")) ? "timeshift"
                                                                          : "query";
    qCInfo(lcCatchup).noquote() << QStringLiteral("[Catchup] replay %1 from %2 (%3)")
                                       .arg(record::textOf(programme, QStringLiteral("time_slot")),
                                            QUrl(address).host(), QLatin1String(layout));
    Record arguments{
        {QStringLiteral("name"),
         record::textOf(channel, QStringLiteral("name"), catchuptexts::kLiveChannel) +
             QStringLiteral(": ") +
             record::textOf(programme, QStringLiteral("title"), catchuptexts::kArchivedBroadcast)},
        {QStringLiteral("stream_url"), address},
        {QStringLiteral("live_stream_url"), channel.value(QStringLiteral("stream_url"))},
        {QStringLiteral("logo_url"), channel.value(QStringLiteral("logo_url"))},
        {QStringLiteral("stream_type"), QStringLiteral("catchup")},
        {QStringLiteral("id"), channel.value(QStringLiteral("id"))},
        {QStringLiteral("http_user_agent"), channel.value(QStringLiteral("http_user_agent"))},
        {QStringLiteral("http_referrer"), channel.value(QStringLiteral("http_referrer"))},
        {QStringLiteral("http_origin"), channel.value(QStringLiteral("http_origin"))},
    };
    // Nothing to do on return: the screen is shown as it was left.
    router().push(routes::kPlayer, m_parental.carry(std::move(arguments), channel));
}

void CatchupScreen::focusSearch() {
    setFocus(kSearch, 0);
}

void CatchupScreen::submitSearch() {
    // With nothing to move to, the field keeps the focus so the text can be corrected.
    if (m_channels.count() > 0) {
        setFocus(kChannels, 0);
    }
}

void CatchupScreen::clearSearch() {
    m_search.clear();
}

void CatchupScreen::leave() {
    navigateBack();
}

void CatchupScreen::tapSidebarEntry(int entry) {
    openSidebarEntry(entry, -1);
}

// ---- keys -------------------------------------------------------------------------------------

KeyResult CatchupScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isBack() && !backKeyEditsField(key)) {
        if (area == kSearch) {
            leaveSearchField();
            return KeyResult::Handled;
        }
        leave();
        return KeyResult::Handled;
    }
    if (area == kSidebar) {
        if (key.is(Qt::Key_Right)) {
            setFocus(kBack, 0);
            return KeyResult::Handled;
        }
        // Catch-up is none of the rail's sections: every entry leads away.
        return handleSidebarKey(key, -1);
    }
    if (area == kBack) {
        return handleBackButtonKey(key);
    }
    if (area == kSearch) {
        return handleSearchKey(key);
    }
    if (area == kDays) {
        return handleDayKey(key);
    }
    if (area == kCategories) {
        return handleCategoryKey(key);
    }
    if (area == kChannels) {
        return handleChannelKey(key);
    }
    if (area == kProgrammes) {
        return handleProgrammeKey(key);
    }
    return KeyResult::Unhandled;
}

bool CatchupScreen::backKeyEditsField(const KeyPress& key) const {
    // Backspace deletes while the field holds text; on an empty field it is Back.
    return focusArea() == kSearch && key.is(Qt::Key_Backspace) && !m_search.isEmpty();
}

void CatchupScreen::leaveSearchField() {
    if (hasSelectedChannel()) {
        setFocus(kChannels, m_selectedChannelIndex);
    } else {
        setFocus(kDays, m_selectedDay);
    }
}

void CatchupScreen::focusCategory(int index) {
    setFocus(kCategories, index);
    if (m_focusedCategoryIndex != index) {
        m_focusedCategoryIndex = index;
        emit selectionChanged();
    }
}

KeyResult CatchupScreen::handleBackButtonKey(const KeyPress& key) {
    if (key.isSelect()) {
        leave();
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        setFocus(kSidebar, GlobalSidebar::Back);
        return KeyResult::Handled;
    case Qt::Key_Right:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        setFocus(kDays, m_selectedDay);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleSearchKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Backspace:
        m_search.backspace();
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_channels.count() > 0) {
            setFocus(kChannels, 0);
        } else {
            setFocus(kDays, m_selectedDay);
        }
        return KeyResult::Handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (opensKeyboard(key)) {
            openKeyboard(OnScreenKeyboard::typingInto(m_search, [this] { submitSearch(); }));
        } else {
            submitSearch();
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (!m_search.moveLeft()) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        m_search.moveRight();
        return KeyResult::Handled;
    default:
        // Letters, digits and Space are typing: the field gets them.
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleDayKey(const KeyPress& key) {
    const int day = focusIndex();
    if (key.isSelect()) {
        selectDay(day);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        if (day == 0) {
            setFocus(kBack, 0);
        } else {
            setFocus(kDays, day - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (day + 1 >= CatchupDays::kDayCount) {
            return KeyResult::Unhandled;
        }
        setFocus(kDays, day + 1);
        return KeyResult::Handled;
    case Qt::Key_Up:
        setFocus(kSearch, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        focusCategory(std::clamp(m_focusedCategoryIndex, 0, int(categories().size()) - 1));
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleCategoryKey(const KeyPress& key) {
    const int chip = focusIndex();
    if (key.isSelect()) {
        selectCategory(chip);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        if (chip == 0) {
            return KeyResult::Unhandled;
        }
        focusCategory(chip - 1);
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (chip + 1 < categories().size()) {
            focusCategory(chip + 1);
            return KeyResult::Handled;
        }
        if (m_programmes.count() > 0) {
            setFocus(kProgrammes, entryProgramme());
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Up:
        setFocus(kDays, m_selectedDay);
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (m_channels.count() == 0) {
            return KeyResult::Unhandled;
        }
        setFocus(kChannels, hasSelectedChannel() ? m_selectedChannelIndex : 0);
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleChannelKey(const KeyPress& key) {
    const int row = focusIndex();
    if (key.isSelect()) {
        selectChannel(row);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row == 0) {
            focusCategory(m_focusedCategoryIndex);
        } else {
            setFocus(kChannels, row - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 >= m_channels.count()) {
            return KeyResult::Unhandled;
        }
        setFocus(kChannels, row + 1);
        return KeyResult::Handled;
    case Qt::Key_Left:
        focusCategory(m_focusedCategoryIndex);
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (m_programmes.count() == 0) {
            return KeyResult::Unhandled;
        }
        setFocus(kProgrammes, entryProgramme());
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult CatchupScreen::handleProgrammeKey(const KeyPress& key) {
    const int card = focusIndex();
    if (key.isSelect()) {
        playProgramme(card);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (card == 0) {
            setFocus(kDays, m_selectedDay);
        } else {
            setFocus(kProgrammes, card - 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (card + 1 >= m_programmes.count()) {
            return KeyResult::Unhandled;
        }
        setFocus(kProgrammes, card + 1);
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (hasSelectedChannel()) {
            setFocus(kChannels, m_selectedChannelIndex);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

QVariantMap CatchupScreen::texts() {
    return {{QStringLiteral("title"), catchuptexts::kTitle},
            {QStringLiteral("searchHint"), catchuptexts::kSearchHint},
            {QStringLiteral("back"), catchuptexts::kBack},
            {QStringLiteral("noChannels"), catchuptexts::kNoChannels},
            {QStringLiteral("selectChannel"), catchuptexts::kSelectChannel},
            {QStringLiteral("onAirNow"), catchuptexts::kOnAirNow},
            {QStringLiteral("replay"), catchuptexts::kReplay},
            {QStringLiteral("defaultGenre"), catchuptexts::kDefaultGenre},
            {QStringLiteral("noArchiveDay"), catchuptexts::kNoArchiveDay},
            {QStringLiteral("noChannelArchive"), catchuptexts::kNoChannelArchive},
            {QStringLiteral("upcoming"), catchuptexts::kUpcoming}};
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
    const bool newDay = now.date() != m_now.date();
    m_now = now;
    emit clockChanged();
    if (newDay) {
        emit daysChanged();
        refreshProgrammes();
        emit selectionChanged();
    }
}
