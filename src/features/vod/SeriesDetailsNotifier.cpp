/*
 * Loads the seasons of one series and publishes each outcome by replacing the whole state. A load
 * collects server, user, password and series id from the record, fills gaps from the stored
 * playlist, and then asks the cache or the provider; when it cannot ask, it shows the record as a
 * single episode. Each new load raises a generation number, and a load that has waited publishes
 * only while that number is still its own. Resolving an episode to a playable address is separate
 * and works from its arguments alone.
 */
#include "features/vod/SeriesDetailsNotifier.h"

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "features/vod/ProviderInfoCache.h"
#include "features/vod/SeriesInfoAnswer.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"

#include <QCoroFuture>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString kDefaultExtension = QStringLiteral("mp4");

// Text of a value, or nothing when it is absent or null.
std::optional<QString> textOrNone(const QVariant& v) {
    if (record::isNull(v)) {
        return std::nullopt;
    }
    return v.toString();
}

// Stricter than textOrNone, which returns an empty text as a value: here empty counts as missing
// too.
bool missing(const std::optional<QString>& v) {
    return !v || v->isEmpty();
}

QString stripTrailingSlashes(QString text) {
    while (text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    return text;
}

// The extension of an address's file ("mkv" for ".../12345.mkv?token=1"); empty when its last
// path segment has none.
QString fileExtension(const QString& address) {
    // Taking the path first drops the query, so a dot inside a token is not mistaken for an
    // extension.
    const QString path = QUrl(address).path();
    const QString file = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Refuses a name without a dot, one that only starts with a dot (".mkv") and one that ends
    // with it ("12345.").
    if (dot <= 0 || dot == file.size() - 1) {
        return {};
    }
    return file.mid(dot + 1);
}

bool isEpisodeFile(const QString& address) {
    return !fileExtension(address).isEmpty();
}

} // namespace

// Either sign is enough: a type containing "xtream" in any case, or a user name and password that
// are both filled in. A playlist can pass by its type alone, so callers still have to look at the
// fields they need.
bool SeriesDetailsNotifier::isXtreamAccount(const Record& playlist) {
    const bool named = record::textOf(playlist, QStringLiteral("type"))
                           .contains(QLatin1String("xtream"), Qt::CaseInsensitive);
    const bool account =
        !record::textOf(playlist, QStringLiteral("username")).trimmed().isEmpty() &&
        !record::textOf(playlist, QStringLiteral("password")).trimmed().isEmpty();
    return named || account;
}

SeriesDetailsNotifier::SeriesDetailsNotifier(AppContainer& container)
    : SeriesDetailsNotifier(container.get<StoreAccess>().db()) {}

// The store is borrowed and must outlive the notifier. HTTP errors arrive as ordinary responses,
// which lets the load tell a refusal from silence.
SeriesDetailsNotifier::SeriesDetailsNotifier(DatabaseHelper& store)
    : m_store(&store),
      m_http(
          new HttpClient(HttpClientOptions{.connectTimeoutMs = 10000,
                                           .receiveTimeoutMs = 20000,
                                           .defaultHeaders = {{"User-Agent", "REZAZiduzoreViv"},
                                                              {"Accept", "*/*"}},
                                           .statusPolicy = HttpStatusPolicy::EveryStatusIsResponse,
                                           .maxBodyBytes = AnswerBounds::kDetails},
                         this)) {}

SeriesDetailsNotifier::~SeriesDetailsNotifier() = default;

void SeriesDetailsNotifier::setState(SeriesDetailsState state) {
    // The new state is in place before the signal goes out, so a slot that reads it sees the new
    // one.
    m_state = std::move(state);
    emit stateChanged();
}

// Leaves the generation alone, so a load still under way stays current and its result replaces the
// season chosen here.
void SeriesDetailsNotifier::selectSeason(const QString& key) {
    setState(m_state.copyWith(std::nullopt, std::nullopt, std::nullopt, key));
}

QCoro::Task<> SeriesDetailsNotifier::loadSeriesDetails(Record record) {
    // Raised before anything else, so a load that is still waiting finds itself outdated and ends
    // without publishing.
    const quint64 generation = ++m_generation;
    setState(SeriesDetailsState{});
    co_await loadFromProvider(std::move(record), generation);
}

QCoro::Task<> SeriesDetailsNotifier::loadFromProvider(Record record, quint64 generation) {
    QPointer<SeriesDetailsNotifier> self(this);
    // The pointer is tested first, because reading m_generation through a destroyed notifier would
    // be invalid.
    const auto current = [&] { return self && generation == m_generation; };
    // Declared outside the try block because the code after the catch chooses the outcome by them.
    bool failed = false;
    bool asked = false;
    std::optional<QString> id;
    try {
        std::optional<QString> candidate = textOrNone(record.value(QStringLiteral("series_id")));
        if (!candidate) {
            candidate = textOrNone(record.value(QStringLiteral("stream_id")));
        }
        std::optional<QString> server;
        std::optional<QString> user;
        std::optional<QString> password;
        static const QRegularExpression layout(
            QStringLiteral(R"((https?://[^/]+(?:/[^/]+)*?)/series/([^/]+)/([^/]+)/([^/\?]+))"));
        const QString address = record::textOf(record, QStringLiteral("stream_url")).trimmed();
        const QRegularExpressionMatch match = layout.match(address);
        // Must come before the id is cut from the address: otherwise ".../series/u/p/901.mkv"
        // would be asked for as series 901. A record that brings its own id goes on to the
        // provider even when its address is a file.
        if (match.hasMatch() && !candidate && isEpisodeFile(address)) {
            // An imported series is stored as ".../series/user/pass/<series id>"; a file with an
            // extension there is an episode an M3U playlist lists, itself the stream to play.
            applyFallback(record);
            co_return;
        }
        if (match.hasMatch()) {
            server = match.captured(1);
            user = match.captured(2);
            password = match.captured(3);
            id = match.captured(4).section(QLatin1Char('.'), 0, 0);
            // The record's id wins over the one in the address, unless it is empty or "0". With 55
            // in the address, "77" gives 77 and "0" leaves 55.
            if (candidate && !candidate->isEmpty() && *candidate != QLatin1String("0")) {
                id = candidate;
            }
        } else {
            id = candidate;
        }

        // Server, user and password come from the address together or not at all. The playlist
        // therefore supplies either the whole account or, when only the id is lacking, nothing but
        // the permission to use the record's other ids.
        if (!server || !user || !password || missing(id)) {
            auto activeRead = m_store->getActivePlaylist();
            std::optional<Record> playlist = co_await std::move(activeRead);
            // With no active playlist the latest one serves instead.
            if (!playlist) {
                auto latestRead = m_store->getLatestPlaylist();
                playlist = co_await std::move(latestRead);
            }
            if (!current()) {
                co_return;
            }
            // An M3U playlist's link is no server: asking it for series information only
            // appends "/player_api.php" to a playlist address.
            if (playlist && isXtreamAccount(*playlist)) {
                if (!server) {
                    std::optional<QString> url = textOrNone(playlist->value(QStringLiteral("url")));
                    if (!url) {
                        url = textOrNone(playlist->value(QStringLiteral("server_url")));
                    }
                    if (url) {
                        server = stripTrailingSlashes(*url);
                    }
                }
                if (!user) {
                    user = textOrNone(playlist->value(QStringLiteral("username")));
                }
                if (!password) {
                    password = textOrNone(playlist->value(QStringLiteral("password")));
                }
                // The last resort, tried only for an Xtream account. For other playlists the id
                // stays missing, and the fallback reads the record's "id" itself.
                if (missing(id)) {
                    for (const char* key : {"id", "stream_id"}) {
                        const auto value = textOrNone(record.value(QString::fromLatin1(key)));
                        if (!missing(value)) {
                            id = value;
                            break;
                        }
                    }
                }
            }
        }

        if (server && user && password && !missing(id)) {
            // Set before the cache and the network are touched, so that an exception from here on
            // shows a load error. The fallback would present a made-up single episode for a series
            // the provider may well have.
            asked = true;
            // The action is part of the key because a film and a series of one account may carry
            // the same id.
            const QString cacheKey = ProviderInfoCache::keyOf(
                *server, *user, QStringLiteral("get_series_info"), *id);
            std::optional<QByteArray> body =
                m_cache ? m_cache->find(cacheKey) : std::optional<QByteArray>();
            if (!body) {
                // Account values are percent-encoded so that a password holding "&" or "#"
                // cannot end or extend the query.
                const QUrl url = XtreamAddress(*server, *user, *password)
                                     .api(QStringLiteral("get_series_info"),
                                          {{QStringLiteral("series_id"), *id}});
                auto request = m_http->get(url);
                const HttpResponse response = co_await std::move(request);
                if (!current()) {
                    co_return;
                }
                // Silence and refusal are told apart because the user gets a different text for
                // each; the status is read only when there was a response.
                if (!response.hasResponse) {
                    applyLoadError(record, std::nullopt, kNotAnswered);
                    co_return;
                }
                if (response.status != 200) {
                    applyLoadError(record, std::nullopt, refusedText(response.status));
                    co_return;
                }
                body = response.body;
            }
            // Parsing runs on a worker thread to keep a large answer from blocking this one. The
            // lambda holds its own handle on the bytes and does not refer to the notifier.
            QFuture<SeriesInfoAnswer> parsing =
                QtConcurrent::run([body = *body] { return SeriesInfoAnswer::read(body); });
            SeriesInfoAnswer parsed = co_await std::move(parsing);
            if (!current()) {
                co_return;
            }
            if (!parsed.isObject) {
                applyLoadError(record, std::nullopt, kUnreadable);
                co_return;
            }
            // The provider's description is passed along, so the screen keeps its heading even
            // without episodes.
            if (parsed.seasons.isEmpty()) {
                applyLoadError(record, parsed.info, kNoEpisodes);
                co_return;
            }
            // Reached only with at least one season, so an empty or unreadable answer is never
            // kept and the next visit asks again. After a cache hit the same body is stored with a
            // new time.
            if (m_cache) {
                m_cache->store(cacheKey, *body);
            }
            Record info = parsed.info ? *parsed.info : Record{};
            if (info.isEmpty()) {
                // Nothing to head the screen with: the record's own fields serve.
                info = recordInfo(record);
            }
            SeriesDetailsState next;
            next.isLoading = false;
            next.info = info;
            next.episodesBySeason = parsed.seasons;
            next.selectedSeason = parsed.lowestSeason;
            setState(std::move(next));
            co_return;
        }
    } catch (const std::exception& e) {
        qCWarning(lcVod).noquote() << "[SeriesDetails] series information failed:" << e.what();
        failed = true;
    }
    // An exception may have surfaced after a wait, so the notifier may be gone or busy with a
    // newer load.
    if (!current()) {
        co_return;
    }
    // Each normal path through the asking block returns, so this flag is still set here only after
    // an exception, and it must be tested before the other one. A failure before asking, such as
    // in a playlist read, leads to the fallback instead.
    if (asked) {
        applyLoadError(record, std::nullopt, kNotAnswered);
    } else if (failed) {
        applyFallback(record);
    } else {
        applyFallback(record, id);
    }
}

// Publishes a state without episodes, headed by the provider's info when it holds something and by
// the record's own fields otherwise. The same reason goes to the log and to the screen.
void SeriesDetailsNotifier::applyLoadError(const Record& record, const std::optional<Record>& info,
                                           const QString& reason) {
    qCInfo(lcVod).noquote() << "[SeriesDetails] no seasons:" << reason;
    SeriesDetailsState next;
    next.isLoading = false;
    next.info = info && !info->isEmpty() ? *info : recordInfo(record);
    next.loadError = reason;
    setState(std::move(next));
}

// Builds season "1" with one episode, so that the screen has something to play without a provider.
// An id handed in is preferred to the record's own "id"; if both are missing, the episode gets
// "1".
void SeriesDetailsNotifier::applyFallback(const Record& record, std::optional<QString> seriesId) {
    const Record info = recordInfo(record);
    if (!seriesId) {
        seriesId = textOrNone(record.value(QStringLiteral("id")));
    }
    // A playlist entry filed as a series is itself the stream to play; only an imported series'
    // own address (".../series/user/pass/<id>", no file) is not.
    const QString own = record::textOf(record, QStringLiteral("stream_url")).trimmed();
    const bool playsItself =
        !own.isEmpty() && (!own.contains(QStringLiteral("/series/")) || isEpisodeFile(own));
    const QString extension = playsItself ? fileExtension(own) : QString();
    Record episode{
        {QStringLiteral("id"), missing(seriesId) ? QStringLiteral("1") : *seriesId},
        {QStringLiteral("episode_num"), QVariant::fromValue<qint64>(1)},
        {QStringLiteral("title"), info.value(QStringLiteral("name"))},
        {QStringLiteral("container_extension"),
         extension.isEmpty() ? kDefaultExtension : extension},
        {QStringLiteral("info"),
         QVariantMap{{QStringLiteral("movie_image"), info.value(QStringLiteral("cover"))}}},
    };
    // episodeStreamUrl returns this address unchanged. Without it the address is put together from
    // the series and the episode id.
    if (playsItself) {
        episode.insert(QStringLiteral("stream_url"), own);
    }
    SeriesDetailsState next;
    next.isLoading = false;
    next.info = info;
    next.episodesBySeason = {{QStringLiteral("1"), RecordList{episode}}};
    next.selectedSeason = QStringLiteral("1");
    setState(std::move(next));
}

Record SeriesDetailsNotifier::recordInfo(const Record& record) {
    // Falls from "name" to "title" to the word "Series", so there is a heading even for a record
    // without either.
    const QString name = record::nonBlankTextOf(
        record, QStringLiteral("name"),
        record::nonBlankTextOf(record, QStringLiteral("title"), QStringLiteral("Series")));
    const QString cover = record::nonBlankTextOf(
        record, QStringLiteral("logo_url"), record::textOf(record, QStringLiteral("stream_icon")));
    Record info{{QStringLiteral("name"), name}, {QStringLiteral("cover"), cover}};
    // Only what the record itself carries: no plot, genre or rating is made up.
    for (const char* key : {"plot", "rating"}) {
        const QString value = record::nonBlankTextOf(record, QString::fromLatin1(key));
        if (!value.isEmpty()) {
            info.insert(QString::fromLatin1(key), value);
        }
    }
    // The playlist's group stands in for the genre.
    const QString category = record::nonBlankTextOf(record, QStringLiteral("group_title"));
    if (!category.isEmpty()) {
        info.insert(QStringLiteral("genre"), category);
    }
    return info;
}

QString SeriesDetailsNotifier::episodeStreamUrl(const Record& series, const Record& episode,
                                                const std::optional<Record>& playlist) {
    // An address the episode carries itself wins over any that could be built.
    const QString own = record::textOf(episode, QStringLiteral("stream_url")).trimmed();
    if (!own.isEmpty()) {
        return own;
    }
    const QString episodeId = record::textOf(episode, QStringLiteral("id"));
    const QString extension =
        record::nonBlankTextOf(episode, QStringLiteral("container_extension"), kDefaultExtension);
    const QStringList parts =
        record::textOf(series, QStringLiteral("stream_url")).trimmed().split(QLatin1Char('/'));
    const qsizetype seriesAt = parts.indexOf(QStringLiteral("series"));
    QString server;
    QString user;
    QString password;
    if (seriesAt > 0 && parts.size() >= 3 && parts.size() - 3 > seriesAt - 1) {
        server = parts.mid(0, seriesAt).join(QLatin1Char('/'));
        user = parts.at(parts.size() - 3);
        password = parts.at(parts.size() - 2);
    } else if (playlist && isXtreamAccount(*playlist)) {
        // Trailing slashes go because the path appended below starts with one.
        server = stripTrailingSlashes(record::textOf(*playlist, QStringLiteral("url")));
        user = record::textOf(*playlist, QStringLiteral("username"));
        password = record::textOf(*playlist, QStringLiteral("password"));
    }
    // An empty result means that no address can be built, and callers have to expect it. The
    // password is not tested here.
    if (server.isEmpty() || user.isEmpty() || episodeId.isEmpty()) {
        return {};
    }
    return server + QStringLiteral("/series/") + user + QLatin1Char('/') + password +
           QLatin1Char('/') + episodeId + QLatin1Char('.') + extension;
}
