#pragma once

#include "core/utils/Record.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

class DatabaseHelper;
class HttpClient;
class ProviderInfoCache;

// Asks a film's Xtream provider for its details (plot, cast, director, genre, running time,
// backdrop, trailer) for the movie details screen. Only a film of an Xtream account is asked:
// the account is the film's own playlist (else the active one) when that playlist is an Xtream
// one, and the film's id the last segment of its address (base/movie/user/pass/id.ext). A film
// of an M3U playlist has no provider to ask. Never throws: anything that goes wrong gives none.
class MovieInfoLoader : public QObject {
    Q_OBJECT

public:
    MovieInfoLoader(DatabaseHelper& store, ProviderInfoCache* cache, QObject* parent = nullptr);
    ~MovieInfoLoader() override;

    // The details as MovieInfoAnswer reads them; none when there is no provider to ask, it did
    // not answer, or it holds no details on the film.
    QCoro::Task<std::optional<Record>> load(Record movie);

    // The film's id in its Xtream address, or none when the address has another layout.
    [[nodiscard]] static std::optional<QString> vodIdOf(const QString& streamUrl);

private:
    DatabaseHelper* m_store;
    ProviderInfoCache* m_cache;
    HttpClient* m_http;
};
