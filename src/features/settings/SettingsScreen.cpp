/*
 * Runs the settings cards: reads the stored values into m_values, turns them into table rows,
 * moves the focus and applies what the user picks. start() sets the reading off, and
 * refreshCards() rebuilds the rows whenever a shown value has changed. Select and taps end in
 * activateCard(), which changes a value in place, pushes a route or opens a dialog whose callbacks
 * lead back to the choose and set methods here. A typical one updates m_values, then writes
 * through store() without waiting. Coroutines take aliveGuard() before their first wait and check
 * it before they touch the screen's values again.
 */
#include "features/settings/SettingsScreen.h"

#include "core/database/SettingKeys.h"
#include "core/services/ParentalControl.h"
#include "core/services/ParentalPin.h"
#include "core/app/PlaybackChoices.h"
#include "core/services/TrailerSettings.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/app/PlaybackChoices.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/LogCategories.h"
#include "core/utils/SecretText.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "core/app/ActivePlaylistNotifier.h"
#include "features/settings/ClearDataDialogModel.h"
#include "features/settings/ParentalPinFlow.h"
#include "features/settings/SettingsTexts.h"
#include "shared/widgets/ImageCacheStorage.h"
#include "core/router/RoutePaths.h"

#include <QDebug>
#include <QLocale>

namespace st = settingstexts;

namespace {

using focusarea::kBack;
using focusarea::kCard;

// The rows of cards as drawn, top to bottom: each section wraps its cards four to a row. Each row
// holds the indexes (in the whole table) of its cards, left to right.
QList<QList<int>> cardRows() {
    // Sections of 5 and 3 cards give the rows {0,1,2,3}, {4} and {5,6,7}: index runs on through
    // the whole table, while i starts again with each section.
    QList<QList<int>> rows;
    int index = 0;
    for (const st::Section& section : st::sections()) {
        for (qsizetype i = 0; i < section.cards.size(); ++i, ++index) {
            // True for a section's first card (i = 0) too, so a row is there before rows.last() is
            // used, and no row stays empty.
            if (i % SettingsScreen::kColumns == 0) {
                rows.append(QList<int>());
            }
            rows.last().append(index);
        }
    }
    return rows;
}

} // namespace

SettingsScreen::SettingsScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent),
      m_cards({QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("subtitle"),
               QStringLiteral("kind"), QStringLiteral("value"), QStringLiteral("on"),
               QStringLiteral("section")}),
      m_ticker(clock()) {
    // The time and the date share one signal, sent on a tick of the clock as well as when the time
    // format changes elsewhere.
    connect(&m_ticker, &ClockTicker::nowChanged, this, &SettingsScreen::clockChanged);
    connect(this, &Screen::closed, &m_ticker, &ClockTicker::stop);
    connect(&container().get<TimeFormat>(), &TimeFormat::changed, this,
            &SettingsScreen::clockChanged);
    setFocus(kCard, 0);
    // Fills the table from the default values before anything is read; later refreshes find the
    // same number of rows and update them in place.
    refreshCards();
}

QStringList SettingsScreen::sectionTitles() const {
    QStringList titles;
    for (const st::Section& section : st::sections()) {
        titles << section.title;
    }
    return titles;
}

int SettingsScreen::cardCount() {
    int count = 0;
    for (const st::Section& section : st::sections()) {
        count += static_cast<int>(section.cards.size());
    }
    return count;
}

// Counts in the same order in which refreshCards() lays out the rows, so the result serves as a
// row number and as a focus index. An unknown id gives -1.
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
    run(loadSettings());
    // The screen comes in as a parameter, not a capture: parameters are kept in the coroutine's
    // frame, while captures belong to the lambda object, a temporary that is gone by the time the
    // wait ends.
    run([](SettingsScreen* self) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        auto asking = MpvEngineInfo::versions();
        const MpvEngineInfo::Versions versions = co_await std::move(asking);
        if (alive) {
            self->m_engineVersions = versions;
        }
    }(this));
}

// The services get their share of the settings before refreshCards() runs, because the buffer
// card's text is read from the buffering service and not from m_values.
QCoro::Task<> SettingsScreen::loadSettings() {
    const auto alive = aliveGuard();
    // One trip to the store; a missing or unreadable setting is its default.
    QStringList keys = Values::storedKeys();
    // Added separately since the profile is handed to the buffering service below.
    keys << settingkeys::kBufferProfile;
    auto reading = container().get<StoreAccess>().db().getSettings(std::move(keys));
    const StoredSettings stored = co_await std::move(reading);
    if (!alive) {
        co_return;
    }
    Values v = Values::fromStored(stored);
    // A missing or unknown profile name leaves the service's current profile as it is.
    if (const std::optional<QString> profile = stored.value(settingkeys::kBufferProfile)) {
        if (const auto value = bufferProfiles::byName(*profile)) {
            container().get<PlaybackChoices>().buffering().setCurrentProfile(*value);
        }
    }
    // The label comes from measuring, not from the store; it is carried over so that the
    // assignment below does not wipe it.
    v.cacheLabel = m_values.cacheLabel;
    m_values = v;
    PlaybackChoices& choices = container().get<PlaybackChoices>();
    choices.buffering().setCurrentDecoder(v.videoDecoder);
    choices.buffering().setCurrentEngine(v.playerEngine);
    container().get<TimeFormat>().setSetting(v.timeFormat);
    emit clockChanged();
    refreshCards();
    qCInfo(lcSettings).noquote()
        << "[Settings] settings read: time format" << v.timeFormat << "buffer"
        << bufferProfiles::recordOf(choices.buffering().currentProfile()).name << "fast mode"
        << (choices.liteMode().isLiteMode() ? "on" : "off");
    // Set before the signal, so that a listener asking isLoaded() gets true.
    m_loaded = true;
    emit loaded();
    // Started last, so neither the cards nor loaded() wait for the measuring.
    run(measureCache());
}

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

QString SettingsScreen::timeText() const {
    return container().get<TimeFormat>().text(m_ticker.now().time());
}

QString SettingsScreen::dateText() const {
    return formatDate(m_ticker.now().date());
}

// The names come from a fixed US English locale, so the text does not follow the system's
// language. The day has no leading zero.
QString SettingsScreen::formatDate(const QDate& date) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ") +
           english.monthName(date.month(), QLocale::ShortFormat) + QLatin1Char(' ') +
           QString::number(date.day());
}

// With the rows {0,1,2,3}, {4} and {5,6,7}, Down from 2 wants column 2, gets min(2, 0) = 0 and
// lands on 4. Down again starts from column 0 and lands on 5: the earlier column is not
// remembered. An index found in no row gives nothing.
std::optional<int> SettingsScreen::cardTarget(int index, int key) {
    const QList<QList<int>> rows = cardRows();
    qsizetype row = 0;
    while (row < rows.size() && !rows[row].contains(index)) {
        ++row;
    }
    if (row == rows.size()) {
        return std::nullopt;
    }
    const qsizetype column = rows[row].indexOf(index);
    // The card under (or over) this one; a shorter row offers its last card, the nearest one.
    const auto sameColumn = [&rows, column](qsizetype r) {
        // cardRows() makes no empty rows, so size() - 1 is at least 0.
        return rows[r][std::min(column, rows[r].size() - 1)];
    };
    switch (key) {
    case Qt::Key_Left:
        // Neighbours in a row have consecutive indexes, so one step is plus or minus 1; the column
        // check keeps it from running into the next row.
        return column > 0 ? std::optional<int>(index - 1) : std::nullopt;
    case Qt::Key_Right:
        return column + 1 < rows[row].size() ? std::optional<int>(index + 1) : std::nullopt;
    case Qt::Key_Up:
        // -1 is a real answer here, unlike nullopt: handleKey() takes a negative target as the
        // back button.
        return row == 0 ? -1 : sameColumn(row - 1);
    case Qt::Key_Down:
        return row + 1 < rows.size() ? std::optional<int>(sameColumn(row + 1)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Back is looked at first and works from either focus area. Its repeats are swallowed, so holding
// the key down leaves one screen and not several.
KeyResult SettingsScreen::handleKey(const KeyPress& key) {
    if (key.isBack()) {
        if (!key.isRepeat) {
            navigateBack();
        }
        return KeyResult::Handled;
    }
    // On the back button every other key is consumed too, even those that do nothing. Down leads
    // to the first card, whichever card the focus came from.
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
    // An arrow without a target, such as Left on a row's first card, still counts as handled,
    // though the focus stays.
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
    // A repeated select falls through as unhandled, so a held key activates the card once and does
    // not flip a switch back and forth.
    if (key.isSelect() && !key.isRepeat) {
        activateCard(m_cards.get(focusIndex()).value(QStringLiteral("id")).toString());
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// An index outside the table is dropped before it can reach the focus or the lookup of the card's
// id.
void SettingsScreen::tapCard(int index) {
    if (index < 0 || index >= m_cards.count()) {
        return;
    }
    setFocus(kCard, index);
    activateCard(m_cards.get(index).value(QStringLiteral("id")).toString());
}

QCoro::Task<> SettingsScreen::openManager() {
    const auto alive = aliveGuard();
    auto pushed = router().push(routes::kAuth);
    co_await std::move(pushed);
    // Checked before takeNotice(), so a screen that is gone leaves the notice untaken.
    if (!alive) {
        co_return;
    }
    // The manager leaves with its page; what it switched to is said here.
    const QString notice = container().get<ActivePlaylistNotifier>().takeNotice();
    if (!notice.isEmpty()) {
        showMessage(notice, QStringLiteral("success"), 2000);
    }
}

// The ids named here act without a dialog. Any other id goes to openItemDialog(), which does
// nothing for one it does not know.
void SettingsScreen::activateCard(const QString& id) {
    if (id == QLatin1String("playlists")) {
        run(openManager());
    } else if (id == QLatin1String("categories")) {
        router().push(routes::kManageCategories);
    } else if (id == QLatin1String("auto_play")) {
        toggleAutoPlay();
    } else if (id == QLatin1String("time_format")) {
        toggleTimeFormat();
    } else if (id == QLatin1String("clear_cache")) {
        run(clearAppCache());
    } else {
        openItemDialog(id);
    }
}

void SettingsScreen::toggleAutoPlay() {
    m_values.autoPlayNext = !m_values.autoPlayNext;
    refreshCards();
    store(settingkeys::kAutoPlayNext,
          m_values.autoPlayNext ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsScreen::toggleTimeFormat() {
    m_values.timeFormat =
        m_values.timeFormat == TimeFormat::k24h ? TimeFormat::k12h : TimeFormat::k24h;
    // Every clock on screen follows at once, not only this one.
    container().get<TimeFormat>().setSetting(m_values.timeFormat);
    emit clockChanged();
    refreshCards();
    store(settingkeys::kTimeFormat, m_values.timeFormat);
}

// An unknown name changes neither the service nor the store. The service is set before the refresh
// because valueOf() reads the profile back from it.
void SettingsScreen::chooseBufferProfile(const QString& name) {
    if (const auto profile = bufferProfiles::byName(name)) {
        container().get<PlaybackChoices>().buffering().setCurrentProfile(*profile);
        refreshCards();
        store(settingkeys::kBufferProfile, name);
    }
}

void SettingsScreen::chooseSubtitle(const QString& title) {
    m_values.defaultSubtitle = title;
    refreshCards();
    store(settingkeys::kDefaultSubtitle, title);
}

// What is kept is the key of the size found, not the text passed in. There is no store() call: the
// notifier is handed the new size instead.
void SettingsScreen::chooseFontSize(const QString& key) {
    const ChannelFontSize size = ChannelFontSize::fromKey(key);
    m_values.fontSizeKey = size.key();
    refreshCards();
    run(container().get<ChannelFontSizeNotifier>().setFontSize(size));
}

// Only "Fast" in this exact case turns lite mode on; any other text turns it off.
void SettingsScreen::choosePlaybackMode(const QString& text) {
    const bool fast = text.contains(QLatin1String("Fast"));
    // Screen and flag are parameters for the same reason as in start(): they must outlast the
    // wait.
    run([](SettingsScreen* self, bool on) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        PlaybackChoices& choices = self->container().get<PlaybackChoices>();
        auto switching = choices.liteMode().setLiteMode(on);
        co_await std::move(switching);
        if (!alive) {
            co_return;
        }
        // Lite mode rewrote the engine title and the buffering profile.
        self->m_values.playerEngine = choices.buffering().currentEngine();
        // For the buffer card, whose label follows the profile; the signal after it is for an open
        // player settings dialog.
        self->refreshCards();
        emit self->valuesChanged();
    }(this, fast));
}

// valueOf() gives no text for engine, decoder or aspect ratio, so the three methods from here on
// skip refreshCards() and only signal an open dialog.
void SettingsScreen::choosePlayerEngine(const QString& title) {
    m_values.playerEngine = title;
    container().get<PlaybackChoices>().buffering().setCurrentEngine(title);
    store(settingkeys::kPlayerEngine, title);
    emit valuesChanged();
}

void SettingsScreen::chooseVideoDecoder(const QString& title) {
    m_values.videoDecoder = title;
    container().get<PlaybackChoices>().buffering().setCurrentDecoder(title);
    store(settingkeys::kVideoDecoder, title);
    emit valuesChanged();
}

// Unlike engine and decoder, the aspect ratio is not passed to the buffering service; it is just
// kept and stored.
void SettingsScreen::chooseAspectRatio(const QString& name) {
    m_values.aspectRatio = name;
    store(settingkeys::kAspectRatio, name);
    emit valuesChanged();
}

// With "abc" held, " abc " is trimmed to the same key and returns without a write or a signal. An
// empty text is a valid change: it removes the key, and the card then says that none is set.
void SettingsScreen::setTmdbApiKey(const QString& key) {
    const QString trimmed = key.trimmed();
    if (trimmed == m_values.tmdbApiKey) {
        return;
    }
    m_values.tmdbApiKey = trimmed;
    refreshCards();
    // The key's name goes to the log, never its value.
    store(settingkeys::kTmdbApiKeys, trimmed);
    emit valuesChanged();
}

// The lock is stored as "On" or "Off", but blocking as "1" or "0", so the two settings cannot
// share code that writes or reads them. blockAdult itself is left as it was when the lock moves.
void SettingsScreen::setParentalLock(bool on) {
    m_values.parentalLock = on;
    refreshCards();
    store(settingkeys::kParentalLock, on ? QStringLiteral("On") : QStringLiteral("Off"));
    // What the lists leave out depends on the lock as well as on blocking.
    if (m_values.blockAdult) {
        container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    }
    emit valuesChanged();
}

// The check uses the lock as held in m_values. No refresh follows, because the parental card shows
// the lock and not the blocking.
void SettingsScreen::setBlockAdult(bool on) {
    if (!m_values.parentalLock) {
        return;
    }
    m_values.blockAdult = on;
    store(settingkeys::kBlockAdult, on ? QStringLiteral("1") : QStringLiteral("0"));
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    emit valuesChanged();
}

// The ParentalControl object lives in the coroutine's frame and so lasts through the wait. Only
// the message depends on the screen still being there.
QCoro::Task<> SettingsScreen::resetParentalPin() {
    const auto alive = aliveGuard();
    ParentalControl parental(container().get<StoreAccess>().db());
    auto reset = parental.resetPin();
    co_await std::move(reset);
    if (alive) {
        showMessage(st::pinResetMessage(ParentalPin::defaultPin()), QStringLiteral("success"),
                    kMessageMs);
    }
}

// The PIN is taken by value, as the coroutine can go on after the caller's string is gone.
QCoro::Task<> SettingsScreen::changeParentalPin(QString pin) {
    const auto alive = aliveGuard();
    ParentalControl parental(container().get<StoreAccess>().db());
    auto change = parental.setPin(std::move(pin));
    co_await std::move(change);
    if (alive) {
        showMessage(ParentalPinFlow::kChanged, QStringLiteral("success"), kMessageMs);
    }
}

// kind is by value for the same reason as the PIN above. The text shown is the one clear()
// returns.
QCoro::Task<> SettingsScreen::clearData(QString kind) {
    const auto alive = aliveGuard();
    auto clearing =
        ClearDataDialogModel::clear(container().get<StoreAccess>().db(), std::move(kind));
    const QString message = co_await std::move(clearing);
    if (alive) {
        showMessage(message, QStringLiteral("success"), kMessageMs);
    }
}

// Measures again after clearing and does not assume zero, so the card and the message tell what is
// really left.
QCoro::Task<> SettingsScreen::clearAppCache() {
    const auto alive = aliveGuard();
    ImageCacheStorage& cache = container().get<ImageCacheStorage>();
    auto clearing = cache.clear();
    co_await std::move(clearing);
    auto measuring = cache.measure();
    const qint64 left = co_await std::move(measuring);
    // One check after both waits is enough: until here only the cache is used, which was fetched
    // from the container before the first wait.
    if (!alive) {
        co_return;
    }
    m_values.cacheLabel = ImageCacheStorage::label(left);
    refreshCards();
    // If something is left, the text up to the first "(" is kept and the measured size put behind
    // it: "Cleared (x)" with the label "3 MB" would become "Cleared (3 MB)".
    showMessage(left == 0 ? st::kCacheCleared
                          : st::kCacheCleared.section(QLatin1Char('('), 0, 0) + QLatin1Char('(') +
                                m_values.cacheLabel + QLatin1Char(')'),
                QStringLiteral("success"), kMessageMs);
}

// The callback copies the key, since the reference may be gone when it runs. It logs the key
// alone, so values such as the TMDB key stay out of the log.
void SettingsScreen::store(const QString& key, const QString& value) {
    run(container().get<StoreAccess>().db().setSetting(key, value),
        [key] { qCInfo(lcSettings).noquote() << "[Settings] stored" << key; });
}

// Cards without a branch here, such as "about", get an empty value. The ids have to match those in
// the sections table.
QString SettingsScreen::valueOf(const QString& id) const {
    if (id == QLatin1String("buffer_profile")) {
        return bufferProfiles::recordOf(
                   container().get<PlaybackChoices>().buffering().currentProfile())
            .label;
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
    if (id == QLatin1String("parental")) {
        return m_values.parentalLock ? QStringLiteral("On") : QStringLiteral("Off");
    }
    if (id == QLatin1String("clear_cache")) {
        return m_values.cacheLabel;
    }
    if (id == QLatin1String("trailers")) {
        // Eight dots at most: the card is narrow, and the key's length is nobody's business.
        return m_values.tmdbApiKey.isEmpty() ? st::kTmdbKeyNotSet
                                             : secrettext::masked(m_values.tmdbApiKey, 8);
    }
    return {};
}

// Builds all rows anew but passes on only those that differ, so switching auto play touches a
// single row. The whole table is set only when the number of rows differs, as on the first call,
// when it is still empty.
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
        // Counts in the order of sectionTitles(), so a row's "section" is the position of its
        // title in that list.
        ++sectionIndex;
    }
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
