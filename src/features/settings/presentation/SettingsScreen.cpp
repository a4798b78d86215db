/*
 * Holds the settings screen's values in memory, turns them into card rows for the view and writes
 * changes to the store. start() launches _loadSettings, which fills a fresh Values, swaps it into
 * m_values and then has the image cache measured. Select keys and taps both end in _handleItemTap,
 * which navigates, toggles, clears the cache or opens a dialog. The buffer profile is the
 * exception among the values: it lives in StreamBufferService and is read back from there.
 * Coroutines take aliveGuard() before they first suspend and check it before they touch the screen
 * again.
 */
#include "features/settings/presentation/SettingsScreen.h"

#include "core/router/AppRouter.h"
#include "core/services/LiteModeService.h"
#include "core/services/ParentalControl.h"
#include "core/services/ParentalPin.h"
#include "core/services/StreamBufferService.h"
#include "core/ui/AppContainer.h"
#include "core/ui/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "features/live_tv/presentation/ChannelFontSizeNotifier.h"
#include "features/settings/presentation/ParentalPinFlow.h"
#include "features/settings/presentation/SettingsTexts.h"
#include "shared/widgets/ImageCacheStorage.h"

#include <QDebug>
#include <QLocale>

namespace st = settingstexts;

namespace {

using focusarea::kBack;
using focusarea::kCard;

// The first card index of every section, and one past the last card.
QList<int> sectionStarts() {
    QList<int> starts;
    int index = 0;
    for (const st::Section& section : st::sections()) {
        starts << index;
        index += static_cast<int>(section.cards.size());
    }
    // The closing entry lets a section's size be read as starts[s + 1] - starts[s] for the last
    // section too. Sections of 3 and 2 cards give 0, 3, 5.
    starts << index;
    return starts;
}

} // namespace

SettingsScreen::SettingsScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent),
      m_cards({QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("subtitle"),
               QStringLiteral("kind"), QStringLiteral("value"), QStringLiteral("on"),
               QStringLiteral("section")}),
      m_ticker(clock()) {
    connect(&m_ticker, &ClockTicker::nowChanged, this, &SettingsScreen::clockChanged);
    // The ticker runs only between start() and the closing of the screen.
    connect(this, &Screen::closed, &m_ticker, &ClockTicker::stop);
    setFocus(kCard, 0);
    // Fills the model with the default values, so that the focus set above has a card to rest on
    // before the store has answered. The load later updates these rows in place.
    refreshCards();
}

QStringList SettingsScreen::sectionTitles() const {
    QStringList titles;
    for (const st::Section& section : st::sections()) {
        titles << section.title;
    }
    return titles;
}

// Reads the closing entry of sectionStarts(), which is there even without sections, so constLast()
// has something to return and the count is then 0.
int SettingsScreen::cardCount() {
    return sectionStarts().constLast();
}

// Counts through the sections in the order refreshCards() builds the rows, so the result serves
// both as a row of m_cards and as a focus index. An unknown id gives -1.
int SettingsScreen::indexOfCard(const QString& id) {
    int index = 0;
    for (const st::Section& section : st::sections()) {
        for (const st::Card& card : section.cards) {
            if (card.id == id) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

void SettingsScreen::start() {
    m_ticker.start();
    run(_loadSettings());
}

// Reads into a local Values and publishes it in one assignment, so the cards never show a
// half-read mix. The settings are read one after another, each falling back to the default that
// Values starts with.
QCoro::Task<> SettingsScreen::_loadSettings() {
    const auto alive = aliveGuard();
    DatabaseHelper& db = container().get<StoreAccess>().db();
    Values v;
    // Reads never fail: a missing or unreadable setting is its default.
    // Parameters by value: they are read after the suspension. Once the screen is gone the
    // store may be gone too (closing the app, a test's end): the remaining reads are skipped.
    const auto text = [&db, &alive](QString key, QString fallback) -> QCoro::Task<QString> {
        if (!alive) {
            co_return fallback;
        }
        auto read = db.getSetting(key);
        const std::optional<QString> value = co_await std::move(read);
        co_return value.value_or(fallback);
    };
    // These two lambdas may capture by reference although they are coroutines: the closures and
    // what they refer to live in this coroutine's frame, which outlasts each read awaited here.
    const auto flag = [&db, &alive](QString key, bool fallback) -> QCoro::Task<bool> {
        if (!alive) {
            co_return fallback;
        }
        auto read = db.getBoolSetting(key, fallback);
        co_return co_await std::move(read);
    };
    {
        auto a = flag(QStringLiteral("auto_play_next"), v.autoPlayNext);
        v.autoPlayNext = co_await std::move(a);
        auto b = text(QStringLiteral("default_subtitle"), v.defaultSubtitle);
        v.defaultSubtitle = co_await std::move(b);
        auto c = text(QStringLiteral("time_format"), v.timeFormat);
        v.timeFormat = co_await std::move(c);
        auto d = text(QStringLiteral("auto_sync"), v.autoSync);
        v.autoSync = co_await std::move(d);
        // The lock is stored as the words On and Off, not as a flag. Only the exact text "On"
        // counts as locked, so a missing setting reads as unlocked. setParentalLock() writes the
        // same two words.
        auto e = text(ParentalControl::kLockKey, QStringLiteral("Off"));
        v.parentalLock = co_await std::move(e) == QLatin1String("On");
        auto f = flag(ParentalControl::kBlockAdultKey, v.blockAdult);
        v.blockAdult = co_await std::move(f);
        auto g = text(QStringLiteral("video_decoder"), v.videoDecoder);
        v.videoDecoder = co_await std::move(g);
        auto h = text(QStringLiteral("player_engine"), v.playerEngine);
        v.playerEngine = co_await std::move(h);
        auto i = text(QStringLiteral("aspect_ratio"), v.aspectRatio);
        v.aspectRatio = co_await std::move(i);
        auto j = text(QStringLiteral("audio_engine"), v.audioEngine);
        v.audioEngine = co_await std::move(j);
        auto k = text(QStringLiteral("epg_source_mode"), v.guide.mode);
        v.guide.mode = co_await std::move(k);
        auto l = text(QStringLiteral("custom_epg_url"), v.guide.url);
        v.guide.url = co_await std::move(l);
        auto m = text(QStringLiteral("epg_time_offset"), v.guide.timeShift);
        v.guide.timeShift = co_await std::move(m);
        auto n = text(QStringLiteral("epg_auto_refresh"), v.guide.autoRefresh);
        v.guide.autoRefresh = co_await std::move(n);
        auto o = text(QStringLiteral("epg_last_sync"), v.guide.lastSync);
        v.guide.lastSync = co_await std::move(o);
    }
    if (!alive) {
        co_return;
    }
    // The profile has no field in Values. It goes straight to StreamBufferService, where valueOf()
    // finds it, and a missing or unknown name leaves the current profile in place.
    auto readProfile = db.getSetting(QStringLiteral("buffer_profile"));
    const std::optional<QString> profile = co_await std::move(readProfile);
    if (profile) {
        if (const auto value = bufferProfiles::byName(*profile)) {
            StreamBufferService::setCurrentProfile(*value);
        }
    }
    auto readFont = text(ChannelFontSizeNotifier::kSettingKey, v.fontSizeKey);
    // The stored text passes through ChannelFontSize, so m_values holds a key that the type itself
    // gives out rather than whatever was in the store.
    v.fontSizeKey = ChannelFontSize::fromKey(co_await std::move(readFont)).key();
    // Asked again because two more reads have suspended since the last check, and members are
    // touched from here on.
    if (!alive) {
        co_return;
    }
    // The cache label is measured, not stored, so the fresh Values lacks it. Without this line the
    // assignment below would drop a label already shown.
    v.cacheLabel = m_values.cacheLabel;
    m_values = v;
    // StreamBufferService keeps its own decoder and engine, so the stored ones are passed on here
    // just as the choosers pass on a new choice.
    StreamBufferService::setCurrentDecoder(v.videoDecoder);
    StreamBufferService::setCurrentEngine(v.playerEngine);
    _updateClock();
    refreshCards();
    qCInfo(lcSettings).noquote() << "[Settings] settings read: time format" << v.timeFormat;
    // Set before the signal, so that a slot connected to loaded() already finds the flag true. The
    // cache is measured afterwards, so listeners do not wait for it.
    m_loaded = true;
    emit loaded();
    run(measureCache());
}

// Runs as a task of its own after the load. Only the label changes, so refreshCards() touches just
// the clear_cache row.
QCoro::Task<> SettingsScreen::measureCache() {
    const auto alive = aliveGuard();
    auto measuring = container().get<ImageCacheStorage>().measure();
    const qint64 bytes = co_await std::move(measuring);
    if (!alive) {
        co_return;
    }
    m_values.cacheLabel = ImageCacheStorage::label(bytes);
    refreshCards();
}

// The displayed time depends on the chosen format as well as on the ticker. A change of format
// must therefore announce itself instead of waiting for the next tick.
void SettingsScreen::_updateClock() {
    emit clockChanged();
}

QString SettingsScreen::timeText() const {
    // Only the exact text "24h" selects the 24-hour form; any other stored value is shown as
    // 12-hour time.
    return formatTime(m_ticker.now().time(), m_values.timeFormat == QLatin1String("24h"));
}

QString SettingsScreen::dateText() const {
    return formatDate(m_ticker.now().date());
}

QString SettingsScreen::formatTime(const QTime& time, bool twentyFourHours) {
    const QString minute = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (twentyFourHours) {
        return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(minute);
    }
    // Hours 0 and 12 both read as 12, and AM or PM tells them apart: 00:05 gives "12:05 AM", 12:05
    // gives "12:05 PM" and 13:05 gives "1:05 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(minute, time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// The names come from a fixed US English locale, so the text has the form "Mon, Jan 5" whatever
// language the system uses.
QString SettingsScreen::formatDate(const QDate& date) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ") +
           english.monthName(date.month(), QLocale::ShortFormat) + QLatin1Char(' ') +
           QString::number(date.day());
}

// Finds where an arrow leads from a card: a card index, -1 for the back button, or nothing when
// the focus stays. With sections of 3 and 2 cards (starts 0, 3, 5), Down from card 2 gives 3 +
// min(2, 1) = 4, and Up from there gives 0 + min(1, 2) = 1. The original column is not remembered.
std::optional<int> SettingsScreen::cardTarget(int index, int key) {
    const QList<int> starts = sectionStarts();
    const int sections = static_cast<int>(starts.size()) - 1;
    int section = 0;
    // Stops at the last section at the latest, so starts[section + 1] always exists for the size
    // lookups below.
    while (section + 1 < sections && index >= starts[section + 1]) {
        ++section;
    }
    const int position = index - starts[section];
    const auto sizeOf = [&starts](int s) { return starts[s + 1] - starts[s]; };
    switch (key) {
    // Left and Right stay within the section. With starts 0, 3, 5, Left on card 3 goes nowhere
    // although card 2 exists.
    case Qt::Key_Left:
        return position > 0 ? std::optional<int>(index - 1) : std::nullopt;
    case Qt::Key_Right:
        return position + 1 < sizeOf(section) ? std::optional<int>(index + 1) : std::nullopt;
    case Qt::Key_Up:
        if (section == 0) {
            return -1;
        }
        // Keeps the column, or takes the last card of a shorter section. This counts on the
        // neighbouring section having at least one card.
        return starts[section - 1] + std::min(position, sizeOf(section - 1) - 1);
    case Qt::Key_Down:
        if (section + 1 >= sections) {
            return std::nullopt;
        }
        return starts[section + 1] + std::min(position, sizeOf(section + 1) - 1);
    default:
        return std::nullopt;
    }
}

KeyResult SettingsScreen::handleKey(const KeyPress& key) {
    if (key.isBack()) {
        // Repeats of a held Back are consumed without acting, so a press begun on another screen
        // does not close this one too.
        if (!key.isRepeat) {
            navigateBack();
        }
        return KeyResult::Handled;
    }
    // On the back button only Select and Down do something. The other keys are still consumed and
    // do not travel on.
    if (focusArea() == kBack) {
        if (key.isSelect()) {
            if (!key.isRepeat) {
                navigateBack();
            }
        } else if (key.is(Qt::Key_Down)) {
            setFocus(kCard, 0);
        }
        return KeyResult::Handled;
    }
    // Arrows count as handled even when there is no target, so a press at the edge of the grid
    // ends here.
    if (TvKeys::isArrow(key.key)) {
        if (const std::optional<int> target = cardTarget(focusIndex(), key.key)) {
            if (*target < 0) {
                setFocus(kBack, 0);
            } else {
                setFocus(kCard, *target);
            }
        }
        return KeyResult::Handled;
    }
    // A held Select acts once; its repeats fall through as unhandled, so a toggle card does not
    // flip back and forth.
    if (key.isSelect() && !key.isRepeat) {
        _handleItemTap(m_cards.get(focusIndex()).value(QStringLiteral("id")).toString());
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// The index comes from the view, so it is checked against the model first. Focus moves to the
// tapped card, and later arrow keys start from there.
void SettingsScreen::tapCard(int index) {
    if (index < 0 || index >= m_cards.count()) {
        return;
    }
    setFocus(kCard, index);
    _handleItemTap(m_cards.get(index).value(QStringLiteral("id")).toString());
}

void SettingsScreen::_handleItemTap(const QString& id) {
    if (id == QLatin1String("playlists")) {
        router().push(QStringLiteral("/auth"));
    } else if (id == QLatin1String("categories")) {
        router().push(QStringLiteral("/manage-categories"));
    } else if (id == QLatin1String("auto_play")) {
        toggleAutoPlay();
    } else if (id == QLatin1String("time_format")) {
        toggleTimeFormat();
    } else if (id == QLatin1String("clear_cache")) {
        run(_clearAppCache());
    } else {
        // Each id without an action of its own lands here, so a new card that should act directly
        // needs a branch above.
        openItemDialog(id);
    }
}

void SettingsScreen::toggleAutoPlay() {
    m_values.autoPlayNext = !m_values.autoPlayNext;
    refreshCards();
    // Written as 1 or 0 because _loadSettings() reads this key back through getBoolSetting().
    store(QStringLiteral("auto_play_next"),
          m_values.autoPlayNext ? QStringLiteral("1") : QStringLiteral("0"));
}

// Anything other than "24h" turns into "24h", so an unexpected stored value is put right by the
// first toggle. The clock is told at once, since its text depends on the format.
void SettingsScreen::toggleTimeFormat() {
    m_values.timeFormat =
        m_values.timeFormat == QLatin1String("24h") ? QStringLiteral("12h") : QStringLiteral("24h");
    _updateClock();
    refreshCards();
    store(QStringLiteral("time_format"), m_values.timeFormat);
}

// An unknown name changes and stores nothing. The service is set before the refresh because the
// card's label is read from it, not from m_values.
void SettingsScreen::chooseBufferProfile(const QString& name) {
    if (const auto profile = bufferProfiles::byName(name)) {
        StreamBufferService::setCurrentProfile(*profile);
        refreshCards();
        store(QStringLiteral("buffer_profile"), name);
    }
}

void SettingsScreen::chooseSubtitle(const QString& title) {
    m_values.defaultSubtitle = title;
    refreshCards();
    store(QStringLiteral("default_subtitle"), title);
}

void SettingsScreen::chooseFontSize(const QString& key) {
    const ChannelFontSize size = ChannelFontSize::fromKey(key);
    m_values.fontSizeKey = size.key();
    refreshCards();
    // The notifier takes the new size instead of store(); the load reads it back under the
    // notifier's own kSettingKey.
    run(container().get<ChannelFontSizeNotifier>().setFontSize(size));
}

void SettingsScreen::chooseAutoSync(const QString& choice) {
    m_values.autoSync = choice;
    refreshCards();
    store(QStringLiteral("auto_sync"), choice);
}

// The choice is recognised by the word "Fast", with that capital: text containing it turns lite
// mode on, any other text turns it off. Rewording the option means changing this test too.
void SettingsScreen::choosePlaybackMode(const QString& text) {
    const bool fast = text.contains(QLatin1String("Fast"));
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would vanish with the temporary closure at the end of this
    // statement, before the coroutine resumes.
    run([](SettingsScreen* self, bool on) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        auto switching = LiteModeService::setLiteMode(on);
        co_await std::move(switching);
        if (!alive) {
            co_return;
        }
        // Lite mode rewrote the engine title and the buffering profile.
        self->m_values.playerEngine = StreamBufferService::currentEngine();
        self->refreshCards();
        emit self->valuesChanged();
    }(this, fast));
}

// No card displays the engine, so valuesChanged() is emitted instead of refreshing the rows. The
// decoder, aspect ratio and audio engine choosers follow the same pattern.
void SettingsScreen::choosePlayerEngine(const QString& title) {
    m_values.playerEngine = title;
    StreamBufferService::setCurrentEngine(title);
    store(QStringLiteral("player_engine"), title);
    emit valuesChanged();
}

void SettingsScreen::chooseVideoDecoder(const QString& title) {
    m_values.videoDecoder = title;
    StreamBufferService::setCurrentDecoder(title);
    store(QStringLiteral("video_decoder"), title);
    emit valuesChanged();
}

void SettingsScreen::chooseAspectRatio(const QString& name) {
    m_values.aspectRatio = name;
    store(QStringLiteral("aspect_ratio"), name);
    emit valuesChanged();
}

void SettingsScreen::chooseAudioEngine(const QString& name) {
    m_values.audioEngine = name;
    store(QStringLiteral("audio_engine"), name);
    emit valuesChanged();
}

void SettingsScreen::setParentalLock(bool on) {
    m_values.parentalLock = on;
    refreshCards();
    store(ParentalControl::kLockKey, on ? QStringLiteral("On") : QStringLiteral("Off"));
    // What the lists leave out depends on the lock as well as on blocking.
    if (m_values.blockAdult) {
        container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    }
    emit valuesChanged();
}

// Blocking can be changed only while the lock is on; otherwise memory and store both stay as they
// are. Switching the lock off leaves blockAdult untouched, so the earlier choice applies again
// when the lock returns.
void SettingsScreen::setBlockAdult(bool on) {
    if (!m_values.parentalLock) {
        return;
    }
    m_values.blockAdult = on;
    store(ParentalControl::kBlockAdultKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    emit valuesChanged();
}

QCoro::Task<> SettingsScreen::resetParentalPin() {
    const auto alive = aliveGuard();
    // Lives in the coroutine frame, so the object is still there when the reset resumes after a
    // suspension.
    ParentalControl parental(container().get<StoreAccess>().db());
    auto reset = parental.resetPin();
    co_await std::move(reset);
    if (alive) {
        showMessage(st::pinResetMessage(ParentalPin::defaultPin()), QStringLiteral("success"),
                    kMessageMs);
    }
}

// Takes the PIN by value, so the coroutine owns its text and does not depend on the caller's
// string.
QCoro::Task<> SettingsScreen::changeParentalPin(QString pin) {
    const auto alive = aliveGuard();
    ParentalControl parental(container().get<StoreAccess>().db());
    auto change = parental.setPin(std::move(pin));
    co_await std::move(change);
    if (alive) {
        showMessage(ParentalPinFlow::kChanged, QStringLiteral("success"), kMessageMs);
    }
}

QCoro::Task<> SettingsScreen::clearData(QString kind) {
    const auto alive = aliveGuard();
    DatabaseHelper& db = container().get<StoreAccess>().db();
    QString message = st::kClearAllMessage;
    for (const st::ClearAction& action : st::clearActions()) {
        if (action.kind == kind) {
            message = action.message;
        }
    }
    // A kind that matches none of the names clears all data, with the matching message set as the
    // default above. A new kind therefore needs a branch here as well as an entry in
    // clearActions(). The clearing does not depend on the screen staying open; only the message
    // does.
    QCoro::Task<> clearing = kind == QLatin1String("continue")    ? db.clearContinueWatching()
                             : kind == QLatin1String("favorites") ? db.clearFavorites()
                             : kind == QLatin1String("movies")    ? db.clearMoviesHistory()
                             : kind == QLatin1String("series")    ? db.clearSeriesHistory()
                             : kind == QLatin1String("live")
                                 ? db.clearFavorites(QStringLiteral("live"))
                                 : db.clearAllData();
    co_await std::move(clearing);
    if (alive) {
        showMessage(message, QStringLiteral("success"), kMessageMs);
    }
}

QCoro::Task<> SettingsScreen::_clearAppCache() {
    const auto alive = aliveGuard();
    ImageCacheStorage& cache = container().get<ImageCacheStorage>();
    auto clearing = cache.clear();
    co_await std::move(clearing);
    // Measures again instead of assuming zero, because files may remain after the clearing.
    auto measuring = cache.measure();
    const qint64 left = co_await std::move(measuring);
    if (!alive) {
        co_return;
    }
    m_values.cacheLabel = ImageCacheStorage::label(left);
    refreshCards();
    // When something is left, the text before the first bracket is kept and the measured size put
    // in brackets after it. A text such as "Done (0 MB)" with 3 MB left would become "Done (3
    // MB)".
    showMessage(left == 0 ? st::kCacheCleared
                          : st::kCacheCleared.section(QLatin1Char('('), 0, 0) + QLatin1Char('(') +
                                m_values.cacheLabel + QLatin1Char(')'),
                QStringLiteral("success"), kMessageMs);
}

// Starts the write without waiting for it, so callers update the screen at once. The callback
// copies the key because it may run after this function has returned and the reference is gone.
void SettingsScreen::store(const QString& key, const QString& value) {
    run(container().get<StoreAccess>().db().setSetting(key, value),
        [key] { qCInfo(lcSettings).noquote() << "[Settings] stored" << key; });
}

// Takes card ids, which are not always the setting keys: the card "subtitle" shows
// default_subtitle and "sync" shows auto_sync. A card without a value to show gets an empty text.
QString SettingsScreen::valueOf(const QString& id) const {
    if (id == QLatin1String("buffer_profile")) {
        return bufferProfiles::recordOf(StreamBufferService::currentProfile()).label;
    }
    if (id == QLatin1String("subtitle")) {
        return m_values.defaultSubtitle;
    }
    if (id == QLatin1String("time_format")) {
        return m_values.timeFormat;
    }
    if (id == QLatin1String("channel_font_size")) {
        return ChannelFontSize::fromKey(m_values.fontSizeKey).label();
    }
    if (id == QLatin1String("sync")) {
        return m_values.autoSync;
    }
    if (id == QLatin1String("parental")) {
        return m_values.parentalLock ? QStringLiteral("On") : QStringLiteral("Off");
    }
    if (id == QLatin1String("clear_cache")) {
        return m_values.cacheLabel;
    }
    return {};
}

// Builds all rows anew from the current values and then applies only the differences. The field
// names must match those given to m_cards in the constructor.
void SettingsScreen::refreshCards() {
    RecordList rows;
    int sectionIndex = 0;
    for (const st::Section& section : st::sections()) {
        for (const st::Card& card : section.cards) {
            rows << Record{{QStringLiteral("id"), card.id},
                           {QStringLiteral("title"), card.title},
                           {QStringLiteral("subtitle"), card.subtitle},
                           {QStringLiteral("kind"), card.kind},
                           {QStringLiteral("value"), valueOf(card.id)},
                           {QStringLiteral("on"),
                            card.id == QLatin1String("auto_play") && m_values.autoPlayNext},
                           {QStringLiteral("section"), sectionIndex}};
        }
        ++sectionIndex;
    }
    // The whole model is replaced only when the number of rows differs, as on the first call.
    // Otherwise changed rows are updated one by one: toggling auto-play touches a single row and
    // leaves the others alone.
    if (m_cards.count() != rows.size()) {
        m_cards.setRows(rows);
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (m_cards.get(i) != rows[i]) {
            m_cards.updateRow(i, rows[i]);
        }
    }
}
