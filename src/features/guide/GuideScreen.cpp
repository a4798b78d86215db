/*
 * Runs the guide grid: loads a category's channels, shows one local day of their programmes and
 * acts on the focused cell. load() picks the opening category and loadChannels() fills m_channels;
 * row() then builds a channel's programmes and cells on demand and keeps them in m_rows. m_focus
 * holds the row and instant, and GuidePresentation turns this state into maps for the view. m_rows
 * is valid for one channel list, one day and one state of the guide, so it is cleared when one of
 * these changes, and changed() then announces the new grid.
 */
#include "features/guide/GuideScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/PlaybackChoices.h"
#include "core/app/ReminderBook.h"
#include "core/app/StoreAccess.h"
#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/network/StreamHeaders.h"
#include "core/player/PlayerFactory.h"
#include "core/router/RouteArguments.h"
#include "core/services/CustomEpgService.h"
#include "core/utils/AdultCategoryRule.h"
#include "core/utils/LogCategories.h"
#include "features/guide/GuideDay.h"
#include "features/guide/GuidePresentation.h"
#include "features/guide/GuideTexts.h"
#include "features/guide/GuideTimeline.h"
#include "shared/catchup/CatchupArchiveAddress.h"
#include "shared/catchup/CatchupReplay.h"
#include "shared/catchup/ChannelArchive.h"
#include "shared/channels/ChannelCategories.h"

#include <QDebug>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kGuideLive = QStringLiteral("live");
const QString kGuideStartKey = QStringLiteral("start_timestamp");
const QString kGuideStopKey = QStringLiteral("stop_timestamp");
constexpr qint64 kNowLineTickMs = 30 * 1000;

// Reminders are optional: a std::logic_error from get() becomes a null pointer, which details()
// and offerAhead() test before use.
ReminderBook* guideReminderBook(AppContainer& container) {
    try {
        return &container.get<ReminderBook>();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

} // namespace

// Gathers the services from the container and delegates. The lambdas keep plain pointers to the
// guide and the playback choices, which must therefore outlive the screen.
GuideScreen::GuideScreen(const ScreenContext& context, QObject* parent)
    : GuideScreen(context,
                  Services{&context.container->get<StoreAccess>().db(),
                           [guide = &context.container->get<GuideServiceAccess>().guide()](
                               const Record& channel, qint64 from, qint64 to) {
                               return guide->getEpgForChannelBetween(channel, from, to);
                           },
                           [choices = &context.container->get<PlaybackChoices>()] {
                               return PlayerFactory::createPlayer(
                                   {AppPlayerEngine::mpv, std::nullopt, choices->playerSettings()});
                           },
                           guideReminderBook(*context.container)},
                  parent) {
    // The guide often arrives after the screen opened (a start-up sync, a refresh): the rows
    // are laid out again from it, where the focus stands.
    connect(&context.container->get<GuideServiceAccess>().guide(), &CustomEpgService::guideChanged,
            this, [this] {
                m_rows.clear();
                changed();
            });
}

// m_parental, m_playback and m_focus read m_services in their initialisers. Members are built in
// declaration order, so m_services has to be declared ahead of them.
GuideScreen::GuideScreen(const ScreenContext& context, Services services, QObject* parent)
    : Screen(context, parent), m_services(std::move(services)),
      m_parental(m_services.store, context.arguments),
      m_playback(*context.clock,
                 TvPlaybackController::Options{m_services.createPlayer,
                                               m_services.store,
                                               TvPlaybackController::liveAspects(),
                                               [this] { return isShown(); },
                                               {},
                                               false},
                 this),
      m_channelNumber(*context.clock,
                      [this](int number) {
                          // Typed numbers count from 1 and rows from 0, so 12 focuses row 11.
                          // toRow() refuses a number outside the list, 0 included, and then
                          // nothing is announced.
                          if (m_focus.toRow(number - 1)) {
                              changed();
                          }
                      }),
      m_channels({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("logo_url"),
                  QStringLiteral("stream_icon"), QStringLiteral("logo")}),
      m_focus([this](int index) { return row(index).cells; }, m_services.zone) {
    setFocus(QStringLiteral("grid"), 0);
    m_playback.setReconnectEnabled(true);
    connect(&m_playback, &TvPlaybackController::playerChanged, this, &GuideScreen::playerChanged);
    connect(&m_channelNumber, &ChannelNumberEntry::typedChanged, this,
            &GuideScreen::typedChannelNumberChanged);
    connect(this, &Screen::closed, &m_playback, &TvPlaybackController::close);
    const qint64 time = now();
    m_date = GuideDay::dateOf(time, m_services.zone);
    const GuideDay::Window day = GuideDay::window(m_date, m_services.zone);
    // There are no channels yet, but the instant is set now because loadChannels() passes
    // m_focus.time() on: the first list opens at the current time.
    m_focus.reset(0, day.from, day.to, time);
}

GuideScreen::~GuideScreen() = default;

qint64 GuideScreen::now() const {
    return clock().wallTime().toSecsSinceEpoch();
}

void GuideScreen::start() {
    const LiveTvRouteArguments route = LiveTvRouteArguments::from(arguments());
    if (route.channel) {
        // The channel that played where the guide was opened goes on playing above it.
        playInPicture(*route.channel);
    }
    // The now-line moves and the day turns while the guide stays open.
    std::function<void()> tick;
    tick = [this, tick]() mutable {
        const QDate today = GuideDay::dateOf(now(), m_services.zone);
        if (m_date == today.addDays(-1) &&
            m_focus.time() >= GuideDay::window(m_date, m_services.zone).to - 1) {
            showDay(today, now());
        }
        changed();
        m_tick = startTimer(kNowLineTickMs, tick);
    };
    m_tick = startTimer(kNowLineTickMs, tick);
    run(load());
}

// ---- loading --------------------------------------------------------------------------------

QCoro::Task<> GuideScreen::load() {
    // The screen can be destroyed while a read is pending. The reads therefore go through the
    // local `store`, and members are touched again only after `alive` is checked.
    const auto alive = aliveGuard();
    m_isLoading = true;
    emit loadingChanged();
    DatabaseHelper& store = *m_services.store;
    auto namesRead = store.getCategories(kGuideLive);
    QStringList names = co_await std::move(namesRead);
    auto lastRead = store.getSetting(settingkeys::kLiveLastCategory);
    const std::optional<QString> last = co_await std::move(lastRead);
    auto playlistRead = store.getActivePlaylist();
    const std::optional<Record> playlist = co_await std::move(playlistRead);
    if (!alive) {
        co_return;
    }
    m_account = playlist ? CatchupArchiveAddress::accountOf(*playlist) : std::nullopt;
    m_categories = QStringList{channelcategories::kFavorites} + names;
    m_categoryFocus.setCount(int(m_categories.size()));
    // The first that applies is opened: the category the route asks for, the remembered one, the
    // first non-adult one in `names`, then favourites. The first two count only if m_categories
    // still has them.
    const QString asked = LiveTvRouteArguments::from(arguments()).category;
    // An adult category is never opened by itself: the user picks it, past the PIN.
    QString opening = !asked.isEmpty() && m_categories.contains(asked) ? asked : QString();
    if (opening.isEmpty() && last && m_categories.contains(*last) &&
        !AdultCategoryRule::isAdult(*last)) {
        opening = *last;
    }
    if (opening.isEmpty()) {
        const auto usable = std::find_if(names.cbegin(), names.cend(), [](const QString& name) {
            return !AdultCategoryRule::isAdult(name);
        });
        opening = usable != names.cend() ? *usable : channelcategories::kFavorites;
    }
    m_categoryFocus.setIndex(int(m_categories.indexOf(opening)));
    emit categoriesChanged();
    // The remembered name and the search skip adult categories, but the route can still ask for
    // one. The loading flag is lowered first because the guard may not run the load;
    // loadChannels() raises it again.
    if (AdultCategoryRule::isAdult(opening)) {
        m_isLoading = false;
        emit loadingChanged();
        openCategory(opening);
        co_return;
    }
    co_await loadChannels(opening);
}

QCoro::Task<> GuideScreen::loadChannels(QString category) {
    const auto alive = aliveGuard();
    m_isLoading = true;
    emit loadingChanged();
    RecordList rows;
    // A failed read must not leave the screen marked as loading, so the flag is lowered before the
    // exception goes on to the awaiting code.
    try {
        if (category == channelcategories::kFavorites) {
            auto read = m_services.store->getFavoriteChannels(kGuideLive);
            rows = co_await std::move(read);
        } else {
            auto read = m_services.store->getChannelsByCategory(category, kGuideLive);
            rows = co_await std::move(read);
        }
    } catch (...) {
        if (alive) {
            m_isLoading = false;
            emit loadingChanged();
        }
        throw;
    }
    if (!alive) {
        co_return;
    }
    qCInfo(lcGuide).noquote() << "[Guide] category" << category << "channels:" << rows.size();
    m_selectedCategory = category;
    m_channels.setRows(std::move(rows));
    // Rows are cached by index: without this, row 3 of the new list would show the programmes of
    // the old list's row 3.
    m_rows.clear();
    const GuideDay::Window day = GuideDay::window(m_date, m_services.zone);
    // Needs the new count, so it follows setRows(). The focus returns to row 0 but keeps its
    // instant: 21:00 stays 21:00 in the next category.
    m_focus.reset(m_channels.count(), day.from, day.to, m_focus.time());
    m_isLoading = false;
    emit loadingChanged();
    emit categoriesChanged();
    changed();
}

void GuideScreen::selectCategory(int index) {
    if (index < 0 || index >= m_categories.size()) {
        return;
    }
    m_categoryFocus.setIndex(index);
    openCategory(m_categories.at(index));
}

// The work sits in the guard's callback, so a refused category changes neither the channel list
// nor the focus area. While the read is pending the grid is focused at the old row; changed() at
// the end of loadChannels() then brings the index to row 0.
void GuideScreen::openCategory(const QString& category) {
    m_parental.guardCategory(*this, category, [this, category] {
        run(loadChannels(category));
        setFocus(QStringLiteral("grid"), m_focus.row());
    });
}

// ---- rows and the axis ------------------------------------------------------------------------

const GuideScreen::Row& GuideScreen::row(int index) const {
    // Built on first use and kept, so repeated reads of a row cost one lookup. The returned
    // reference lives in m_rows and dies when that is cleared; copy what must last longer.
    auto it = m_rows.constFind(index);
    if (it != m_rows.constEnd()) {
        return *it;
    }
    const GuideDay::Window day = GuideDay::window(m_date, m_services.zone);
    Row made;
    if (m_services.programmes && index >= 0 && index < m_channels.count()) {
        made.programmes =
            m_services.programmes(m_channels.get(index), day.from, day.to).value_or(RecordList{});
    }
    // Spans are made in the order of made.programmes, because a cell's `programme` is an index
    // into that list. Skipping or sorting entries in this loop would pair cells with the wrong
    // titles.
    QList<GuideTimeline::Span> spans;
    spans.reserve(made.programmes.size());
    for (const Record& programme : made.programmes) {
        spans.append({programme.value(kGuideStartKey).toLongLong(), programme.value(kGuideStopKey).toLongLong()});
    }
    made.cells = GuideTimeline::cells(spans, day.from, day.to);
    return *m_rows.insert(index, std::move(made));
}

void GuideScreen::changed() {
    ++m_revision;
    // m_focus decides the row and the screen's focus index is copied from it, but only in the
    // grid, since in another area the index belongs to that area.
    if (focusArea() == QLatin1String("grid")) {
        setFocusIndex(m_focus.row());
    }
    emit gridChanged();
}

void GuideScreen::showDay(QDate date, qint64 time) {
    m_date = date;
    m_rows.clear();
    const GuideDay::Window day = GuideDay::window(date, m_services.zone);
    // The channel stays when the day changes: the current row is passed to reset(), which would
    // otherwise go to row 0. reset() also clamps `time` into the new day.
    m_focus.reset(m_channels.count(), day.from, day.to, time, m_focus.row());
    changed();
}

void GuideScreen::jumpToNow() {
    const qint64 time = now();
    showDay(GuideDay::dateOf(time, m_services.zone), time);
}

void GuideScreen::moveDay(int days) {
    const QDate today = GuideDay::dateOf(now(), m_services.zone);
    const QDate target = m_date.addDays(days);
    if (target < today.addDays(-kDaysBack) || target > today.addDays(kDaysAhead)) {
        return;
    }
    // Counted on the wall clock, so 21:00 stays 21:00 across a one-hour clock change, where adding
    // 86400 seconds per day would land an hour off.
    showDay(target,
            GuideDay::sameTimeOn(m_focus.time(), int(m_date.daysTo(target)), m_services.zone));
}

QVariantList GuideScreen::cellsFor(int index) const {
    if (index < 0 || index >= m_channels.count()) {
        return {};
    }
    const Row& r = row(index);
    // Rows share the focused instant, so passing it for each of them would mark a whole column.
    // With the focus in another area, no cell is marked.
    const bool focusedRow = index == m_focus.row() && focusArea() == QLatin1String("grid");
    return GuidePresentation::cells(r.cells, r.programmes,
                                    {m_focus.axisStart(), m_focus.axisEnd(), now(),
                                     m_services.zone},
                                    focusedRow ? std::optional(m_focus.time()) : std::nullopt);
}

QVariantList GuideScreen::axisMarks() const {
    return GuidePresentation::axisMarks(
        {m_focus.axisStart(), m_focus.axisEnd(), now(), m_services.zone});
}

double GuideScreen::nowPosition() const {
    const qint64 current = now();
    // -1 means the current time is off the axis. With the axis starting at 20:00, 20:30 gives 1800
    // / 7200 = 0.25.
    if (current < m_focus.axisStart() || current >= m_focus.axisEnd()) {
        return -1;
    }
    return double(current - m_focus.axisStart()) / GuideFocus::kAxisSeconds;
}

QString GuideScreen::dayText() const {
    const QDate today = GuideDay::dateOf(now(), m_services.zone);
    // The C locale gives English day and month names on any system.
    const QString date = QLocale::c().toString(m_date, QStringLiteral("ddd d MMM"));
    return m_date == today ? guidetexts::kToday + QStringLiteral(" · ") + date : date;
}

QString GuideScreen::emptyMessage() const {
    if (m_isLoading) {
        return {};
    }
    return m_channels.count() == 0 ? guidetexts::kNoChannels : QString();
}

Record GuideScreen::focusedChannel() const {
    return m_focus.rowCount() > 0 ? m_channels.get(m_focus.row()) : Record{};
}

Record GuideScreen::focusedProgramme() const {
    const GuideCell cell = m_focus.cell();
    if (m_focus.rowCount() == 0 || cell.isGap()) {
        return {};
    }
    // value() returns a copy, so the channel id added below does not reach the cached row.
    Record programme = row(m_focus.row()).programmes.value(cell.programme);
    // Reminders and replays know a programme by its channel too.
    programme.insert(QStringLiteral("channel_id"), focusedChannel().value(QStringLiteral("id")));
    return programme;
}

QVariantMap GuideScreen::details() const {
    const Record channel = focusedChannel();
    if (channel.isEmpty()) {
        return {};
    }
    const Record programme = focusedProgramme();
    return GuidePresentation::details(
        channel, m_focus.row() + 1, programme, m_focus.cell(),
        {m_focus.axisStart(), m_focus.axisEnd(), now(), m_services.zone},
        !programme.isEmpty() && m_services.reminders && m_services.reminders->has(programme));
}

QString GuideScreen::playingName() const {
    return record::textOf(m_playing, QStringLiteral("name"));
}

// ---- what OK does -------------------------------------------------------------------------------

void GuideScreen::activate() {
    const Record channel = focusedChannel();
    const Record programme = focusedProgramme();
    if (channel.isEmpty()) {
        return;
    }
    // Read once, so the tests below agree on the moment. At 20:15 a programme from 19:00 to 20:00
    // has ended and one from 20:00 to 21:00 is on air; one that stops exactly now counts as ended.
    const qint64 current = now();
    const GuideCell cell = m_focus.cell();
    if (programme.isEmpty()) {
        // Nothing is known of that hour; what is on air there can still be watched.
        if (cell.contains(current)) {
            play(channel);
        }
        return;
    }
    const qint64 start = programme.value(kGuideStartKey).toLongLong();
    const qint64 stop = programme.value(kGuideStopKey).toLongLong();
    if (stop <= current) {
        if (!ChannelArchive::of(channel)) {
            showMessage(guidetexts::kNoArchive, QStringLiteral("info"), 3000);
            return;
        }
        // Channel and programme are captured by value: the guard may run this later, when the
        // focus has moved.
        m_parental.guard(*this, channel,
                         [this, channel, programme] { replayFromStart(channel, programme); });
    } else if (start <= current) {
        offerOnAir(channel, programme);
    } else {
        offerAhead(channel, programme);
    }
}

void GuideScreen::play(const Record& channel) {
    // The first OK on a channel opens it in the picture, the next one on the same channel takes it
    // full screen. The comparison sits inside the guard's callback, so it sees what is playing
    // when that runs.
    m_parental.guard(*this, channel, [this, channel] {
        if (!m_playing.isEmpty() &&
            m_playing.value(QStringLiteral("id")) == channel.value(QStringLiteral("id"))) {
            goFullScreen(channel);
        } else {
            playInPicture(channel);
        }
    });
}

void GuideScreen::offerOnAir(const Record& channel, const Record& programme) {
    const bool isPlaying = !m_playing.isEmpty() && m_playing.value(QStringLiteral("id")) ==
                                                       channel.value(QStringLiteral("id"));
    if (!ChannelArchive::of(channel)) {
        play(channel);
        return;
    }
    // An archive channel can also go back to the programme's start.
    auto dialog = std::make_unique<TvDialogModel>(
        record::textOf(programme, QStringLiteral("title"), guidetexts::kUntitled));
    dialog->setSubtitle(record::textOf(channel, QStringLiteral("name")));
    dialog->addButton(isPlaying ? guidetexts::kFullScreen : guidetexts::kWatch, [this, channel] {
        closeDialog();
        play(channel);
    });
    dialog->addButton(guidetexts::kWatchFromStart, [this, channel, programme] {
        closeDialog();
        m_parental.guard(*this, channel,
                         [this, channel, programme] { replayFromStart(channel, programme); });
    });
    openDialog(std::move(dialog));
}

void GuideScreen::offerAhead(const Record& channel, const Record& programme) {
    auto dialog = std::make_unique<TvDialogModel>(
        record::textOf(programme, QStringLiteral("title"), guidetexts::kUntitled));
    // details() describes the focused cell, so this has to be called while the focus is still on
    // `programme`, as activate() does.
    const QVariantMap shown = details();
    dialog->setSubtitle(shown.value(QStringLiteral("channel")).toString() + QStringLiteral(" · ") +
                        shown.value(QStringLiteral("time")).toString());
    dialog->setMessage(record::textOf(programme, QStringLiteral("description")));
    if (m_services.reminders) {
        const Record& withChannel = programme;
        const bool has = m_services.reminders->has(withChannel);
        dialog->addButton(has ? guidetexts::kRemoveReminder : guidetexts::kRemindMe,
                          [this, channel, withChannel] {
                              closeDialog();
                              m_services.reminders->toggle(channel, withChannel);
                              changed();
                          });
    }
    dialog->addButton(
        guidetexts::kClose, [this] { closeDialog(); }, TvDialogModel::ButtonStyle::Secondary);
    openDialog(std::move(dialog));
}

void GuideScreen::closeDialog() {
    if (TvDialogModel* dialog = activeDialog()) {
        dialog->close();
    }
}

void GuideScreen::playInPicture(const Record& channel) {
    m_playing = channel;
    emit playingChanged();
    const QString url = record::textOf(channel, QStringLiteral("stream_url")).trimmed();
    qCInfo(lcGuide).noquote() << "[Guide] playing"
                              << record::textOf(channel, QStringLiteral("name"));
    if (url.isEmpty()) {
        return;
    }
    m_playback.setNowPlaying(record::textOf(channel, QStringLiteral("name")),
                             record::textOf(channel, QStringLiteral("logo_url")), true);
    m_playback.open(url, StreamHeaders::of(channel));
}

void GuideScreen::goFullScreen(const Record& channel) {
    // One stream at a time: full screen opens its own player.
    m_playback.close();
    m_playing.clear();
    emit playingChanged();
    // The lambda object is gone at the end of this statement while its coroutine may still be
    // suspended, so what it needs comes as parameters, which live in the coroutine's frame;
    // captures would dangle. When the pushed route's task ends and the screen still exists, the
    // channel returns to the picture.
    run([](GuideScreen* self, QCoro::Task<QVariant> shown, Record channel)
            -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        co_await std::move(shown);
        if (alive) {
            self->playInPicture(channel);
        }
    }(this,
            router().push(
                routes::kLiveTv,
                m_parental.carry(LiveTvRouteArguments::make(channel, m_selectedCategory), channel)),
            channel));
}

void GuideScreen::replayFromStart(const Record& channel, const Record& programme) {
    // A copy of the programme, extended for the archive address and the player arguments. Its
    // duration is in whole minutes: 2730 seconds give (2730 + 59) / 60 = 46, where plain division
    // would give 45.
    Record card = programme;
    card.insert(QStringLiteral("start_time"),
                QDateTime::fromSecsSinceEpoch(programme.value(kGuideStartKey).toLongLong()));
    card.insert(QStringLiteral("end_time"),
                QDateTime::fromSecsSinceEpoch(programme.value(kGuideStopKey).toLongLong()));
    // Rounded up, so the archive never ends before the programme does.
    card.insert(QStringLiteral("duration_min"),
                (programme.value(kGuideStopKey).toLongLong() - programme.value(kGuideStartKey).toLongLong() + 59) /
                    60);
    const QString address =
        CatchupArchiveAddress::forProgramme(channel, card, clock().wallTime(), m_account);
    // Only the host and layout go to the log; the full address is built with m_account.
    qCInfo(lcGuide).noquote() << QStringLiteral("[Guide] replay from %1 (%2)")
                                     .arg(QUrl(address).host(),
                                          CatchupReplay::layoutOf(channel, address));
    // The picture's stream is stopped before the player opens. Unlike in goFullScreen(), nothing
    // waits for the return, so the picture stays empty until a channel is played again.
    m_playback.close();
    m_playing.clear();
    emit playingChanged();
    router().push(
        routes::kPlayer,
        m_parental.carry(CatchupReplay::playerArguments(channel, card, address), channel));
}
