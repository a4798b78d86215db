/*
 * Holds Live TV's state (categories, channels, playing channel and its guide) and replaces it
 * whole through setState(). Construction loads the categories, which leads to an opening category
 * and its channels; playChannel() sets the channel and serves its guide from a timed cache or
 * fetches it. The work runs in coroutines that can outlive the object, so they check a QPointer
 * after waiting before they touch members. m_generation tells a channel load whether a newer
 * selection has overtaken it.
 */
#include "features/live_tv/LiveTvNotifier.h"

#include "core/database/SettingKeys.h"
#include "core/utils/LogCategories.h"
#include "features/live_tv/ShortGuideAnswer.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/app/GuideEvents.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/StoreAccess.h"
#include "core/utils/AdultCategoryRule.h"
#include "core/utils/Clock.h"
#include "core/utils/FavoriteMark.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <exception>

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;
// Ages are whole minutes, rounded down. Up to 5 a cached guide is shown without a fetch, from 6 to
// 29 it is shown while a new one is fetched, and from 30 it is not shown at all.
constexpr qint64 kServeAsIsMinutes = 5;
constexpr qint64 kExpiredMinutes = 30;

// Cuts one known extension at the end, in either case: "123.TS" becomes "123", while "123.ts.old"
// stays as it is.
QString withoutMediaExtension(const QString& segment) {
    static const QRegularExpression extension(QStringLiteral(R"(\.(ts|m3u8|mp4|mkv|avi)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out = segment;
    return out.remove(extension);
}

} // namespace

LiveTvNotifier::LiveTvNotifier(AppContainer& container)
    : LiveTvNotifier(container.get<StoreAccess>().db(), container.clock(),
                     [guide = &container.get<GuideServiceAccess>().guide()](const Record& channel) {
                         // The lambda keeps a plain pointer, so the guide service must outlive
                         // this object.
                         return guide->getEpgForChannel(channel);
                     }) {
    CatalogueEvents::follow(container, this, QStringLiteral("live"));
    // A changed guide can make any cached listing stale, so the whole cache goes and the playing
    // channel is looked up again.
    connect(&container.get<GuideEvents>(), &GuideEvents::changed, this,
            &LiveTvNotifier::clearAllEpgCache);
}

LiveTvNotifier::LiveTvNotifier(DatabaseHelper& store, Clock& clock, EpgLookup lookup)
    : m_store(&store), m_clock(&clock), m_lookup(std::move(lookup)),
      m_http(new HttpClient(
          HttpClientOptions{.connectTimeoutMs = kHttpTimeoutMs,
                            .receiveTimeoutMs = kHttpTimeoutMs,
                            .defaultHeaders = {{"User-Agent", "VLC/3.0.9 LibVLC/3.0.9"}},
                            .statusPolicy = HttpStatusPolicy::EveryStatusIsResponse,
                            .maxBodyBytes = AnswerBounds::kShortGuide},
          this)) {
    // The pointer and the task are parameters, not captures: parameters live in the coroutine's
    // frame, while captures would die with the temporary lambda. _loadCategories() rethrows, and
    // nobody awaits this task, so the failure is logged here.
    [](QPointer<LiveTvNotifier> self, QCoro::Task<> load) -> QCoro::Task<> {
        try {
            co_await std::move(load);
        } catch (const std::exception& e) {
            if (self) {
                qCWarning(lcLiveTv).noquote() << "[LiveTv] loading categories failed:" << e.what();
            }
        }
    }(this, _loadCategories());
}

LiveTvNotifier::~LiveTvNotifier() = default;

void LiveTvNotifier::setState(LiveTvState state) {
    m_state = std::move(state);
    emit stateChanged();
}

QCoro::Task<> LiveTvNotifier::refresh() {
    co_await _loadCategories();
}

QCoro::Task<> LiveTvNotifier::_loadCategories() {
    QPointer<LiveTvNotifier> self(this);
    // Remembers the selection counter without raising it. If it is 3 here and the user picks a
    // category during the reads, loadChannels() makes it 4, and the mismatch below shows that a
    // choice was made.
    const quint64 generation = m_generation;
    QStringList names;
    QMap<QString, qint64> counts;
    RecordList favorites;
    std::optional<QString> last;
    // The holder can be discarded between two reads (hiding a category does): each read after
    // the first goes on only while it exists.
    DatabaseHelper* store = m_store;
    try {
        auto namesRead = store->getCategories(kStreamType);
        names = co_await std::move(namesRead);
        if (!self) {
            co_return;
        }
        auto countsRead = store->getCategoryCountsMap(kStreamType);
        counts = co_await std::move(countsRead);
        if (!self) {
            co_return;
        }
        auto favoritesRead = store->getFavoriteChannels(kStreamType);
        favorites = co_await std::move(favoritesRead);
        if (!self) {
            co_return;
        }
        // Settings reads never fail: a missing value is simply no remembered category.
        auto lastRead = store->getSetting(settingkeys::kLiveLastCategory);
        last = co_await std::move(lastRead);
    } catch (...) {
        // The last state stays, without a spinner that would never stop.
        if (self) {
            setState(m_state.copyWith({.isLoading = false}));
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    qCInfo(lcLiveTv).noquote() << "[LiveTv] categories:" << names.size();
    // The favourites' count comes from the rows just read and is set under their own name, which
    // also goes first in the list, ahead of the stored categories.
    counts.insert(kFavorites, favorites.size());
    QStringList categories{kFavorites};
    categories.append(names);
    if (generation != m_generation) {
        // The user picked a category meanwhile: keep that selection.
        setState(m_state.copyWith({.categories = categories, .categoryCounts = counts}));
        co_return;
    }
    const QString opening = openingCategory(categories, counts, last);
    // The opening category is selected before its rows load, so if that load fails, loadChannels()
    // restores a state that already has the new categories.
    setState(m_state.copyWith(
        {.categories = categories, .categoryCounts = counts, .selectedCategory = opening}));
    co_await loadChannels(opening);
}

// Picks the remembered category if it still exists, has channels and is not adult, else the first
// in list order that passes the same test. With Favorites at 0, News at 0 and Sports at 12, Sports
// opens. If none passes, it is the favourites, even when empty, so the result is a listed
// category.
QString LiveTvNotifier::openingCategory(const QStringList& categories,
                                         const QMap<QString, qint64>& counts,
                                         const std::optional<QString>& last) {
    // An adult category is never opened by itself: the user opens it, past the PIN if one is set.
    const auto usable = [&](const QString& name) {
        return categories.contains(name) && counts.value(name, 0) > 0 &&
               !AdultCategoryRule::isAdult(name);
    };
    if (last && usable(*last)) {
        return *last;
    }
    for (const QString& name : categories) {
        if (usable(name)) {
            return name;
        }
    }
    return kFavorites;
}

QCoro::Task<> LiveTvNotifier::loadChannels(QString category) {
    QPointer<LiveTvNotifier> self(this);
    // A newer selection wins even when its rows arrive first.
    const quint64 generation = ++m_generation;
    // Kept for the failure path, as the next line already announces the new category and the
    // spinner.
    const LiveTvState before = m_state;
    setState(m_state.copyWith({.isLoading = true, .selectedCategory = category}));
    RecordList rows;
    try {
        if (category == kFavorites) {
            auto read = m_store->getFavoriteChannels(kStreamType);
            rows = co_await std::move(read);
        } else {
            auto read = m_store->getChannelsByCategory(category, kStreamType);
            rows = co_await std::move(read);
        }
    } catch (...) {
        // Only the latest load may roll back; an older one would undo a newer selection. The
        // playing channel and its guide come from the current state, since they may have changed
        // during the read. The error goes on to the caller either way.
        if (self && generation == m_generation) {
            LiveTvState restored = before;
            restored.isLoading = false;
            restored.playingChannel = m_state.playingChannel;
            restored.epgListings = m_state.epgListings;
            setState(std::move(restored));
        }
        throw;
    }
    // Rows of an overtaken selection are dropped here, and that category is not remembered either.
    if (!self || generation != m_generation) {
        co_return;
    }
    setState(m_state.copyWith({.channels = rows, .isLoading = false}));
    // Live TV opens on it next time, also after a restart.
    [](DatabaseHelper* store, QString name) -> QCoro::Task<> {
        // The rows are already shown and nobody waits for this write, so a failure is only logged.
        try {
            auto write = store->setSetting(settingkeys::kLiveLastCategory, std::move(name));
            co_await std::move(write);
        } catch (const std::exception& e) {
            qCWarning(lcLiveTv).noquote()
                << "[LiveTv] the category was not remembered:" << e.what();
        }
    }(m_store, category);
}

// Saves first and changes the state afterwards, so a failed write leaves what is shown as it was.
// Id 0 is treated as no channel.
QCoro::Task<> LiveTvNotifier::toggleFavorite(Record channel) {
    const qint64 id = record::intOf(channel, QStringLiteral("id"));
    if (id == 0) {
        co_return;
    }
    const bool flag = record::intOf(channel, QStringLiteral("is_favorite")) != 1;
    QPointer<LiveTvNotifier> self(this);
    auto write = m_store->toggleFavorite(id, flag);
    co_await std::move(write);
    qCInfo(lcLiveTv).noquote() << "[LiveTv] favourite saved:" << id << (flag ? "on" : "off");
    if (!self) {
        co_return;
    }
    // Copied after the write, not before, so changes made to the state during the wait are kept.
    LiveTvState next = m_state;
    if (next.playingChannel && record::intOf(*next.playingChannel, QStringLiteral("id")) == id) {
        next.playingChannel = FavoriteMark::markedCopy(*next.playingChannel, flag);
    }
    // The last argument says whether the rows shown are the favourites themselves, where a change
    // of mark also concerns membership of the list.
    next.channels =
        FavoriteMark::withFavorite(next.channels, id, flag, next.selectedCategory == kFavorites);
    const qint64 count = next.categoryCounts.value(kFavorites, 0);
    // The count is adjusted without a new read and stops at zero: 5 becomes 6 or 4, and 0 stays 0
    // on unmarking.
    next.categoryCounts.insert(kFavorites, flag ? count + 1 : std::max<qint64>(0, count - 1));
    setState(std::move(next));
}

// Joins playlist and channel id, so id 57 of playlist 2 is "2_57"; without a playlist it is
// "0_57".
QString LiveTvNotifier::channelCacheKey(const Record& channel) {
    return record::textOf(channel, QStringLiteral("playlist_id"), QStringLiteral("0")) +
           QLatin1Char('_') + record::textOf(channel, QStringLiteral("id"));
}

bool LiveTvNotifier::isPlaying(const Record& channel) const {
    return m_state.playingChannel && m_state.playingChannel->value(QStringLiteral("id")) ==
                                         channel.value(QStringLiteral("id"));
}

void LiveTvNotifier::playChannel(const Record& channel) {
    const auto entry = m_epgCache.constFind(channelCacheKey(channel));
    // The age is taken before any setState(), so the cache entry is not read again once listeners
    // have run.
    const qint64 ageMinutes =
        entry == m_epgCache.cend() ? 0 : (m_clock->nowMs() - entry->cachedAtMs) / kMinuteMs;
    if (entry == m_epgCache.cend() || ageMinutes >= kExpiredMinutes) {
        // The channel is set before the fetch starts, because _fetchEpg() can reach _store()
        // without waiting, and _store() shows listings only for the channel that is playing.
        setState(m_state.copyWith({.clearEpgListings = true, .playingChannel = channel}));
        _fetchEpg(channel);
        return;
    }
    // An empty entry records that no guide was found. It is shown as cleared listings, the same as
    // in _store().
    if (entry->listings.isEmpty()) {
        setState(m_state.copyWith({.clearEpgListings = true, .playingChannel = channel}));
    } else {
        setState(m_state.copyWith({.epgListings = entry->listings, .playingChannel = channel}));
    }
    if (ageMinutes > kServeAsIsMinutes) {
        _fetchEpg(channel);
    }
}

void LiveTvNotifier::clearAllEpgCache() {
    m_epgCache.clear();
    if (m_state.playingChannel) {
        // With the cache empty this takes the first branch of playChannel(): the old listings are
        // cleared and a fetch starts for the same channel.
        playChannel(*m_state.playingChannel);
    }
}

QCoro::Task<> LiveTvNotifier::waitForEpgFetches() {
    QPointer<LiveTvNotifier> self(this);
    // One signal means one finished fetch, so the count is tested again each time. The pointer
    // comes first, as the object may be gone after the wait.
    while (self && m_pendingFetches > 0) {
        co_await qCoro(this, &LiveTvNotifier::epgFetchFinished);
    }
}

void LiveTvNotifier::_store(const Record& channel, const RecordList& listings) {
    // Cached even if the user has moved on to another channel, so coming back soon finds the
    // answer; only the state update depends on what is playing.
    m_epgCache.insert(channelCacheKey(channel), CacheEntry{m_clock->nowMs(), listings});
    if (!isPlaying(channel)) {
        return;
    }
    if (listings.isEmpty()) {
        setState(m_state.copyWith({.clearEpgListings = true}));
    } else {
        setState(m_state.copyWith({.epgListings = listings}));
    }
}

// Tries the guide lookup first, then the playlist's short guide, then the lookup again. A lookup
// that answers at once is not counted as pending and emits no epgFetchFinished.
QCoro::Task<> LiveTvNotifier::_fetchEpg(Record channel) {
    if (record::isNull(channel.value(QStringLiteral("id")))) {
        co_return;
    }
    const std::optional<RecordList> custom = m_lookup ? m_lookup(channel) : std::nullopt;
    if (custom && !custom->isEmpty()) {
        _store(channel, *custom);
        co_return;
    }
    QPointer<LiveTvNotifier> self(this);
    ++m_pendingFetches;
    bool found = false;
    // A failure ends as "not found", so the fallback below still runs and the pending count still
    // goes down.
    try {
        auto fetch = _fetchShortEpg(channel);
        found = co_await std::move(fetch);
    } catch (const std::exception& e) {
        qCWarning(lcLiveTv).noquote() << "[LiveTv] short guide failed:" << e.what();
    } catch (...) {
        qCWarning(lcLiveTv).noquote() << "[LiveTv] short guide failed";
    }
    if (!self) {
        co_return;
    }
    if (!found) {
        _fallbackOrEmpty(channel);
    }
    // Lowered only after the result is stored, so whoever waits in waitForEpgFetches() finds the
    // cache and state already updated.
    --m_pendingFetches;
    emit epgFetchFinished();
}

// Returns true only after storing listings. Each false leaves the cache alone, and _fetchEpg()
// then decides what to store.
QCoro::Task<bool> LiveTvNotifier::_fetchShortEpg(Record channel) {
    const QVariant playlistValue = channel.value(QStringLiteral("playlist_id"));
    const QString streamUrl = record::textOf(channel, QStringLiteral("stream_url"));
    if (record::isNull(playlistValue) ||
        record::isNull(channel.value(QStringLiteral("stream_url")))) {
        co_return false;
    }
    QPointer<LiveTvNotifier> self(this);
    auto read = m_store->getPlaylist(record::toInt(playlistValue));
    const std::optional<Record> playlist = co_await std::move(read);
    // Only playlists of this type are asked; the others go straight to the fallback.
    if (!self || !playlist ||
        record::textOf(*playlist, QStringLiteral("type")) != QLatin1String("Xtream")) {
        co_return false;
    }
    // The channel's own stream id wins; the address is searched only when it is empty.
    QString streamId = record::textOf(channel, QStringLiteral("stream_id"));
    if (streamId.isEmpty()) {
        streamId = extractStreamId(streamUrl);
    }
    if (streamId.isEmpty()) {
        co_return false;
    }
    const QUrl url =
        XtreamAddress(record::textOf(*playlist, QStringLiteral("url")),
                      record::textOf(*playlist, QStringLiteral("username")),
                      record::textOf(*playlist, QStringLiteral("password")))
            .api(QStringLiteral("get_short_epg"), {{QStringLiteral("stream_id"), streamId},
                                                   {QStringLiteral("limit"), QStringLiteral("6")}});
    auto request = m_http->get(url);
    const HttpResponse response = co_await std::move(request);
    if (!self || !response.hasResponse) {
        co_return false;
    }
    const RecordList listings = ShortGuideAnswer::listings(response.body);
    // The status code is not looked at: an answer without listings counts as not found, whatever
    // its status.
    if (listings.isEmpty()) {
        co_return false;
    }
    _store(channel, listings);
    co_return true;
}

void LiveTvNotifier::_fallbackOrEmpty(const Record& channel) {
    // Asked a second time because the guide may have gained entries while the request was running.
    const std::optional<RecordList> custom = m_lookup ? m_lookup(channel) : std::nullopt;
    if (custom && !custom->isEmpty()) {
        _store(channel, *custom);
        return;
    }
    _markEmptyEpg(channel);
}

void LiveTvNotifier::_markEmptyEpg(const Record& channel) {
    // Storing an empty list also starts its age, so playing the channel again within the first
    // minutes does not repeat the request.
    _store(channel, RecordList{});
}

QString LiveTvNotifier::decodeEpgString(const QString& text) {
    return ShortGuideAnswer::decodeText(text);
}

// Looks for the id in a fixed order: "stream_id" in the query, then "stream", then the last path
// segment without its extension. "?stream=7&stream_id=42" gives "42", and a path of
// "/live/a/b/123.ts" gives "123". An empty result makes _fetchShortEpg() give up.
QString LiveTvNotifier::extractStreamId(const QString& url) {
    if (url.isEmpty()) {
        return {};
    }
    const QUrl parsed(url, QUrl::StrictMode);
    if (parsed.isValid()) {
        const QUrlQuery query(parsed);
        if (query.hasQueryItem(QStringLiteral("stream_id"))) {
            return query.queryItemValue(QStringLiteral("stream_id"), QUrl::FullyDecoded);
        }
        if (query.hasQueryItem(QStringLiteral("stream"))) {
            return query.queryItemValue(QStringLiteral("stream"), QUrl::FullyDecoded);
        }
        const QStringList segments =
            parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!segments.isEmpty()) {
            return withoutMediaExtension(segments.last());
        }
    }
    // Reached when strict parsing refuses the text or finds no path segment. The query is cut off
    // by hand, so "live/123.ts?x=1" is split as "live/123.ts" and its last piece gives "123".
    const QStringList pieces =
        url.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : withoutMediaExtension(pieces.last());
}
