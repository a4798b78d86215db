#pragma once

#include "core/services/TrailerResult.h"
#include "core/services/YouTubeResolver.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppContainer;
class DatabaseHelper;
class HttpClient;

// Turns the movie or series on screen into a playable trailer. Sources are tried one after
// another, each stopping at its first success: the reference stored with the item, the
// provider's own record of the item, TMDb by cleaned title (each configured key in turn), and a
// YouTube search. The video found is played from its best muxed stream, or from its watch page
// when no stream can be read. Nothing is cached: every call resolves again, and no call fails.
class TrailerService {
public:
    // On the container's store, with the installed YouTube tool.
    explicit TrailerService(AppContainer& container);
    TrailerService(DatabaseHelper& store, std::unique_ptr<YouTubeResolver> youtube);
    ~TrailerService();
    TrailerService(const TrailerService&) = delete;
    TrailerService& operator=(const TrailerService&) = delete;

    // None when no source yields a video. `trailerReference` is a YouTube id or address (empty
    // when the item has none), `streamUrl` the item's own stream address (may be empty).
    QCoro::Task<std::optional<TrailerResult>>
    resolveTrailer(QString trailerReference, bool isSeries, QString streamUrl, QString title);

    // The title stripped of provider tags, qualities, years and bracketed notes, for searching.
    [[nodiscard]] static QString cleanTitleForSearch(const QString& title);
    // The video id in a bare id or a YouTube address; any other non-empty text unchanged.
    [[nodiscard]] static std::optional<QString> extractYouTubeId(const QString& text);

private:
    QCoro::Task<std::optional<QString>> _fetchXtreamTrailer(bool isSeries, QString streamUrl);
    QCoro::Task<std::optional<QString>> _fetchTmdbTrailer(QString query, bool isSeries);
    QCoro::Task<std::optional<QString>> _searchYouTubeTrailer(QString query);
    QCoro::Task<std::optional<QString>> _resolveDirectVideoStream(QString videoId);
    QCoro::Task<QString> watchPageAddress(QString videoId);

    DatabaseHelper& m_store;
    std::unique_ptr<YouTubeResolver> m_youtube;
    std::unique_ptr<HttpClient> m_client;
};
