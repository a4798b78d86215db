/*
 * Resolves a film's id and account, then gets its details either from cached raw bytes or by an
 * HTTP request, and parses both the same way. load() works in a fixed order: id from the address,
 * playlist from the store, cache lookup, request, parsing on a worker thread, cache update. It is
 * a coroutine that may outlive the loader, so it tests a guarded pointer after waiting and before
 * touching members again.
 */
#include "features/vod/MovieInfoLoader.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"
#include "core/utils/LogCategories.h"
#include "features/vod/MovieInfoAnswer.h"
#include "features/vod/ProviderInfoCache.h"

#include <QCoroFuture>
#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>

// The store and the cache are borrowed and must outlive the loader; the cache may be null. Since
// each HTTP status counts as a response, load() has to test for 200 itself.
MovieInfoLoader::MovieInfoLoader(DatabaseHelper& store, ProviderInfoCache* cache, QObject* parent)
    : QObject(parent), m_store(&store), m_cache(cache),
      m_http(new HttpClient(
          HttpClientOptions{.connectTimeoutMs = 10000,
                            .receiveTimeoutMs = 20000,
                            .defaultHeaders = {{"User-Agent", "REZAZiduzoreViv"}, {"Accept", "*/*"}},
                            .statusPolicy = HttpStatusPolicy::EveryStatusIsResponse,
                            .maxBodyBytes = AnswerBounds::kDetails},
          this)) {}

MovieInfoLoader::~MovieInfoLoader() = default;

std::optional<QString> MovieInfoLoader::vodIdOf(const QString& streamUrl) {
    static const QRegularExpression layout(
        QStringLiteral(R"(^https?://[^/]+(?:/[^/]+)*?/movie/[^/]+/[^/]+/([^/?#]+)$)"));
    const QRegularExpressionMatch m = layout.match(streamUrl.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // Cuts at the first dot, so "123.mkv" gives "123", while ".mkv" leaves nothing and is turned
    // away below.
    const QString id = m.captured(1).section(QLatin1Char('.'), 0, 0);
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

QCoro::Task<std::optional<Record>> MovieInfoLoader::load(Record movie) {
    QPointer<MovieInfoLoader> self(this);
    const std::optional<QString> id = vodIdOf(record::textOf(movie, QStringLiteral("stream_url")));
    if (!id) {
        co_return std::nullopt;
    }
    try {
        std::optional<Record> playlist;
        const qint64 playlistId = record::intOf(movie, QStringLiteral("playlist_id"));
        if (playlistId > 0) {
            auto read = m_store->getPlaylist(playlistId);
            playlist = co_await std::move(read);
        } else {
            auto read = m_store->getActivePlaylist();
            playlist = co_await std::move(read);
        }
        // The loader is tested first because it may have been destroyed during the read. The type
        // must be exactly "Xtream", in that case.
        if (!self || !playlist ||
            record::textOf(*playlist, QStringLiteral("type")) != QLatin1String("Xtream")) {
            co_return std::nullopt;
        }
        QString server = record::textOf(*playlist, QStringLiteral("url")).trimmed();
        while (server.endsWith(QLatin1Char('/'))) {
            server.chop(1);
        }
        const QString user = record::textOf(*playlist, QStringLiteral("username"));
        const QString password = record::textOf(*playlist, QStringLiteral("password"));
        if (server.isEmpty() || user.isEmpty()) {
            co_return std::nullopt;
        }
        const QString key =
            ProviderInfoCache::keyOf(server, user, QStringLiteral("get_vod_info"), *id);
        std::optional<QByteArray> body =
            m_cache ? m_cache->find(key) : std::optional<QByteArray>();
        if (!body) {
            const QUrl url = XtreamAddress(server, user, password)
                                 .api(QStringLiteral("get_vod_info"),
                                      {{QStringLiteral("vod_id"), *id}});
            auto request = m_http->get(url);
            const HttpResponse response = co_await std::move(request);
            if (!self) {
                co_return std::nullopt;
            }
            if (!response.hasResponse || response.status != 200) {
                qCInfo(lcVod).noquote() << "[MovieDetails] no film details from the provider"
                                        << (response.hasResponse
                                                ? QStringLiteral("(HTTP %1)").arg(response.status)
                                                : QStringLiteral("(no answer)"));
                co_return std::nullopt;
            }
            body = response.body;
        }
        // The worker gets its own handle on the bytes and no pointer to the loader, so it may
        // finish after the loader is gone.
        QFuture<std::optional<Record>> parsing =
            QtConcurrent::run([bytes = *body] { return MovieInfoAnswer::read(bytes); });
        std::optional<Record> info = co_await std::move(parsing);
        if (!self) {
            co_return std::nullopt;
        }
        // Stored only once parsing has succeeded, so an unreadable body is asked for again. After
        // a cache hit this stores the same body with a new time, which restarts its keeping
        // period.
        if (info && m_cache) {
            m_cache->store(key, *body);
        }
        co_return info;
    } catch (const std::exception& e) {
        if (self) {
            qCWarning(lcVod).noquote() << "[MovieDetails] film details failed:" << e.what();
        }
    }
    co_return std::nullopt;
}
