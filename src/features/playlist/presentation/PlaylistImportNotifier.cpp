#include "features/playlist/presentation/PlaylistImportNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/M3uParser.h"
#include "core/network/XtreamAddress.h"
#include "core/services/CustomEpgService.h"
#include "core/utils/MemoryRelease.h"
#include "features/playlist/presentation/FutureResult.h"
#include "features/playlist/presentation/PlaylistImportError.h"
#include "features/playlist/presentation/PlaylistImportTexts.h"
#include "features/playlist/presentation/ProviderRejection.h"
#include "features/playlist/presentation/UnreadableListError.h"
#include "features/playlist/presentation/UserStateIndex.h"
#include "features/playlist/presentation/XtreamAccountAnswer.h"
#include "features/playlist/presentation/XtreamCatalogueParser.h"
#include "features/playlist/presentation/XtreamCatalogueReader.h"

#include <QDebug>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace {

namespace text = playlistimport::text;

constexpr qsizetype kSlice = 500;

// Counts by stream type of parsed M3U entries.
struct TypeCounts {
    qint64 live = 0;
    qint64 movie = 0;
    qint64 series = 0;
};

struct ParsedM3u {
    bool rejected = false;
    // The guide addresses the playlist's header names, comma-separated.
    QString guideAddresses;
    // The #EXTM3U line, inside `text`.
    QByteArrayView header;
    // The playlist as UTF-8; the entries point into it.
    QByteArray text;
    QList<M3uEntry> entries;
    TypeCounts counts;
};

ParsedM3u parseM3u(const QByteArray& body) {
    ParsedM3u parsed;
    parsed.text = M3uParser::asUtf8(body);
    parsed.rejected = ProviderRejection::inBody(parsed.text);
    if (parsed.rejected) {
        return parsed;
    }
    parsed.entries = M3uParser::parseEntries(parsed.text);
    parsed.guideAddresses = M3uParser::guideAddresses(parsed.text).join(QLatin1Char(','));
    parsed.header = M3uParser::headerLine(parsed.text);
    for (const M3uEntry& entry : std::as_const(parsed.entries)) {
        switch (entry.streamType) {
        case M3uEntry::StreamType::Live:
            ++parsed.counts.live;
            break;
        case M3uEntry::StreamType::Movie:
            ++parsed.counts.movie;
            break;
        case M3uEntry::StreamType::Series:
            ++parsed.counts.series;
            break;
        }
    }
    return parsed;
}

} // namespace

PlaylistImportNotifier::PlaylistImportNotifier()
    : PlaylistImportNotifier(DatabaseHelper::instance(), [](const QString& url) {
          // Started, not awaited: the import does not wait for the guide.
          (void)CustomEpgService::instance().syncCustomEpg(url);
      }) {}

PlaylistImportNotifier::PlaylistImportNotifier(DatabaseHelper& db, GuideSyncStarter guideSync,
                                               QObject* parent)
    : QObject(parent), m_db(&db), m_guideSync(std::move(guideSync)) {
    HttpClientOptions options;
    options.connectTimeoutMs = 15000;
    options.receiveTimeoutMs = 45000;
    options.defaultHeaders = {
        {QByteArrayLiteral("User-Agent"), QByteArrayLiteral("REZAZiduzoreViv")},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*")}};
    options.statusPolicy = HttpStatusPolicy::EveryStatusIsResponse;
    options.maxBodyBytes = AnswerBounds::kCatalogue;
    // Created before the catalogue reader, which is given a reference to it. The notifier is
    // parent to both.
    m_client = new HttpClient(std::move(options), this);
    m_catalogue = new XtreamCatalogueReader(*m_client, this);
}

PlaylistImportNotifier::~PlaylistImportNotifier() = default;

void PlaylistImportNotifier::setSliceObserver(SliceObserver observer) {
    m_sliceObserver = std::move(observer);
}

// An equal state is dropped, so `stateChanged` always stands for a visible difference.
void PlaylistImportNotifier::publish(PlaylistImportState next) {
    if (next == m_state) {
        return;
    }
    m_state = std::move(next);
    emit stateChanged();
}

bool PlaylistImportNotifier::fail(const QString& message) {
    QString reason = message;
    reason.remove(QStringLiteral("Exception:"));
    reason = reason.trimmed();
    publish(m_state.copyWith(0.0, false, QStringLiteral("Error: ") + reason));
    qInfo().noquote() << "[PlaylistImport] Failed:" << reason;
    return false;
}

// Trailing slashes go first, or "host/player_api.php/" would not match the suffix. They are
// stripped again afterwards because "host//player_api.php" leaves one behind. An address without a
// scheme gets plain http.
QString PlaylistImportNotifier::_cleanBaseUrl(const QString& address) {
    QString out = address.trimmed();
    while (out.endsWith(QLatin1Char('/'))) {
        out.chop(1);
    }
    if (!out.startsWith(QLatin1String("http://")) && !out.startsWith(QLatin1String("https://"))) {
        out.prepend(QStringLiteral("http://"));
    }
    static const QLatin1String api("/player_api.php");
    if (out.endsWith(api, Qt::CaseInsensitive)) {
        out.chop(api.size());
    }
    while (out.endsWith(QLatin1Char('/'))) {
        out.chop(1);
    }
    return out;
}

QVariantList PlaylistImportNotifier::_toList(const QVariant& body) {
    return XtreamCatalogueParser::toList(body);
}

void PlaylistImportNotifier::restoreUserState(RecordList& rows) const {
    m_userState.restore(rows);
}

// A total of 1200 gives the ranges 0 to 500, 500 to 1000 and 1000 to 1200. With a total of 0
// nothing is written, though `build` is still called once for an empty range. `build` runs on
// worker threads, so it must not touch UI state.
QCoro::Task<> PlaylistImportNotifier::writeInSlices(qsizetype total, SliceBuilder build) {
    // The next slice's records are made on a worker while the current one is written, so that
    // only a few slices are ever held however large the catalogue.
    auto make = [&build, total](qsizetype from) {
        // Each job copies `build`, so one still running after a failed write does not depend on
        // this coroutine's frame.
        return QtConcurrent::run(
            [build, from, total] { return build(from, std::min(from + kSlice, total)); });
    };
    QFuture<RecordList> next = make(0);
    for (qsizetype from = 0; from < total; from += kSlice) {
        QFuture<RecordList> current = std::move(next);
        auto taking = takeResult(std::move(current));
        RecordList slice = co_await std::move(taking);
        if (from + kSlice < total) {
            next = make(from + kSlice);
        }
        // Told the size before the write, as the slice is moved away on the next step.
        if (m_sliceObserver) {
            m_sliceObserver(slice.size());
        }
        auto write = m_db->insertChannelsBatch(std::move(slice));
        co_await std::move(write);
    }
}

// A blank address leaves the user's current guide settings alone. The sync starts last, once both
// settings are stored, and a failed write prevents it.
QCoro::Task<> PlaylistImportNotifier::applyGuideAddress(QString epgUrl) {
    const QString guide = epgUrl.trimmed();
    if (guide.isEmpty()) {
        co_return;
    }
    auto storeUrl = m_db->setSetting(QStringLiteral("custom_epg_url"), guide);
    co_await std::move(storeUrl);
    auto storeMode = m_db->setSetting(QStringLiteral("epg_source_mode"), text::kCustomMode);
    co_await std::move(storeMode);
    if (m_guideSync) {
        m_guideSync(guide);
    }
}

QCoro::Task<> PlaylistImportNotifier::beginBulk() {
    auto begin = m_db->beginBulkWrite();
    co_await std::move(begin);
    // Set only after the start succeeded, so a failed start leaves `endBulk` nothing to close.
    m_bulkWriting = true;
}

QCoro::Task<> PlaylistImportNotifier::endBulk() {
    if (!m_bulkWriting) {
        co_return;
    }
    // Cleared before the await: if ending fails, the clean-up in `finish` does not try to end the
    // same bulk write twice.
    m_bulkWriting = false;
    auto end = m_db->endBulkWrite();
    co_await std::move(end);
}

QCoro::Task<bool> PlaylistImportNotifier::finish(QCoro::Task<bool> steps, RunHandle run) {
    // The catalogue's copies are gone by the end, whichever way it ends.
    const auto release = qScopeGuard([] { MemoryRelease::soon(); });
    QString failure;
    try {
        const bool done = co_await std::move(steps);
        co_return done;
    } catch (const PlaylistImportError& e) {
        failure = e.message();
    } catch (const StorageError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    try {
        auto end = endBulk();
        co_await std::move(end);
    } catch (const StorageError& e) {
        qInfo().noquote() << "[PlaylistImport] Written slices not kept:" << e.message();
    }
    // A record without its catalogue would be an empty playlist the user never asked for, and
    // each retry would add another.
    if (run->playlistId) {
        try {
            auto drop = m_db->deletePlaylist(*run->playlistId);
            co_await std::move(drop);
        } catch (const StorageError& e) {
            qInfo().noquote() << "[PlaylistImport] Unfinished playlist not removed:" << e.message();
        }
    }
    co_return fail(failure);
}

// ---- M3U ----

QCoro::Task<bool> PlaylistImportNotifier::importM3u(QString name, QString url, QString epgUrl,
                                                    QString serverId) {
    const QString link = url.trimmed();
    if (const auto account = XtreamAddress::accountInLink(link)) {
        auto asXtream = importXtream(name, account->username, account->password, account->baseUrl,
                                     epgUrl, serverId);
        if (co_await std::move(asXtream)) {
            co_return true;
        }
        qInfo().noquote() << "[PlaylistImport] Not an Xtream Codes account; reading"
                          << HttpClient::redactedAddress(QUrl(link)) << "as M3U";
    }

    auto run = std::make_shared<ImportRun>();
    auto steps = runM3uImport(name, link, epgUrl, serverId, run);
    co_return co_await finish(std::move(steps), run);
}

QCoro::Task<bool> PlaylistImportNotifier::runM3uImport(QString name, QString link, QString epgUrl,
                                                       QString serverId, RunHandle run) {
    publish(m_state.copyWith(0.2, true, text::kM3uDownloading, 0, 0, 0, text::kProcessing));
    auto download = m_client->get(QUrl(link));
    const HttpResponse response = co_await std::move(download);
    PlaylistImportError::requireAnswer(response);
    if (response.status == 401 || response.status == 403) {
        throw PlaylistImportError(text::m3uBlocked(response.status));
    }
    if (response.status == 404) {
        throw PlaylistImportError(text::kM3uNotFound);
    }
    if (response.status == 884) {
        throw PlaylistImportError(text::kM3u884);
    }
    publish(m_state.copyWith(0.5, std::nullopt, text::kParsing));

    auto parsing = QtConcurrent::run(parseM3u, response.body);
    auto taking = takeResult(std::move(parsing));
    ParsedM3u parsed = co_await std::move(taking);
    if (parsed.rejected) {
        throw PlaylistImportError(text::kForbiddenLink);
    }
    const qint64 total = parsed.entries.size();
    if (total == 0) {
        throw PlaylistImportError(text::kNoChannels);
    }

    const QString playlistName =
        name.trimmed().isEmpty() ? QStringLiteral("M3U Playlist") : name.trimmed();
    Record playlist{{QStringLiteral("name"), playlistName},
                    {QStringLiteral("type"), QStringLiteral("M3U")},
                    {QStringLiteral("url"), link},
                    {QStringLiteral("server_id"), serverId},
                    {QStringLiteral("epg_url"), epgUrl}};
    // Without a guide address of the user's, the playlist's own guides are its guide.
    const QString ownGuide = epgUrl.trimmed().isEmpty() ? parsed.guideAddresses : QString();
    if (!ownGuide.isEmpty()) {
        playlist.insert(QStringLiteral("epg_url"), ownGuide);
    }
    auto insert = m_db->insertPlaylistForImport(std::move(playlist));
    const qint64 playlistId = co_await std::move(insert);
    run->playlistId = playlistId;
    publish(m_state.copyWith(0.85, std::nullopt, text::saving(total, QStringLiteral("channels")),
                             parsed.counts.live == 0 ? total : parsed.counts.live,
                             parsed.counts.movie, parsed.counts.series));

    // The entries point into the text, which stays alive with them until the last slice is built.
    struct Parsed {
        QByteArray text;
        QList<M3uEntry> list;
        QByteArrayView header;
    };
    const auto kept = std::make_shared<const Parsed>(
        Parsed{std::move(parsed.text), std::move(parsed.entries), parsed.header});
    auto bulk = beginBulk();
    co_await std::move(bulk);
    auto write = writeInSlices(total, [kept, playlistId](qsizetype start, qsizetype end) {
        return M3uParser::toRecords(kept->list.constData() + start, kept->list.constData() + end,
                                    playlistId, kept->header);
    });
    co_await std::move(write);

    auto committed = endBulk();
    co_await std::move(committed);
    auto finished = m_db->markImportFinished(playlistId);
    co_await std::move(finished);
    // The guide address is kept only for a playlist that was kept.
    auto guide = applyGuideAddress(epgUrl);
    co_await std::move(guide);
    if (!ownGuide.isEmpty() && m_guideSync) {
        m_guideSync(ownGuide);
    }
    run->playlistId.reset();
    publish(m_state.copyWith(1.0, false, text::m3uImported(total), std::nullopt, std::nullopt,
                             std::nullopt, text::kReady));
    co_return true;
}

// ---- Xtream Codes ----

QCoro::Task<bool> PlaylistImportNotifier::importXtream(QString name, QString username,
                                                       QString password, QString serverUrl,
                                                       QString epgUrl, QString serverId) {
    auto run = std::make_shared<ImportRun>();
    auto steps = runXtreamImport(name, username, password, serverUrl, epgUrl, serverId, run);
    co_return co_await finish(std::move(steps), run);
}

QCoro::Task<bool> PlaylistImportNotifier::runXtreamImport(QString name, QString username,
                                                          QString password, QString serverUrl,
                                                          QString epgUrl, QString serverId,
                                                          RunHandle run) {
    const QString base = _cleanBaseUrl(serverUrl);
    const QString user = username.trimmed();
    const QString pass = password.trimmed();
    if (serverUrl.trimmed().isEmpty() || user.isEmpty() || pass.isEmpty()) {
        throw PlaylistImportError(text::kRequired);
    }
    const XtreamAddress address(base, user, pass);
    publish(m_state.copyWith(0.05, true, text::kAuthenticating, 0, 0, 0, text::kProcessing));

    auto check = checkAccount(address, {text::accountBlocked, text::kXtreamNotFound,
                                        text::kXtream884, text::kAccountUnreadable});
    const XtreamAccountAnswer answer = co_await std::move(check);
    if (answer.hasUserInfo && answer.refused) {
        throw PlaylistImportError(answer.refusalReason());
    }

    Record playlist{
        {QStringLiteral("name"),
         name.trimmed().isEmpty() ? QStringLiteral("Xtream Playlist") : name.trimmed()},
        {QStringLiteral("type"), QStringLiteral("Xtream")},
        {QStringLiteral("url"), base},
        {QStringLiteral("username"), user},
        {QStringLiteral("password"), pass},
        {QStringLiteral("server_id"), serverId},
        {QStringLiteral("epg_url"), epgUrl},
        {QStringLiteral("exp_date"), answer.expDate ? QVariant(*answer.expDate) : QVariant()}};
    auto insert = m_db->insertPlaylistForImport(std::move(playlist));
    const qint64 playlistId = co_await std::move(insert);
    run->playlistId = playlistId;
    auto bulk = beginBulk();
    co_await std::move(bulk);

    struct Step {
        XtreamAddress::Kind kind;
        double categoriesAt;
        QString categoriesText;
        double streamsAt;
        QString streamsText;
        double savingAt;
        QString savingWhat;
    };
    const Step steps[] = {
        {XtreamAddress::Kind::Live, 0.18, text::kLiveCategories, 0.3, text::kLive, 0.45,
         QStringLiteral("live channels")},
        {XtreamAddress::Kind::Movie, 0.52, text::kMovieCategories, 0.65, text::kMovies, 0.75,
         QStringLiteral("movies")},
        {XtreamAddress::Kind::Series, 0.8, text::kSeriesCategories, 0.88, text::kSeries, 0.95,
         QStringLiteral("series")},
    };
    // Each kind's lists are downloaded while the kind before it is written; the steps are still
    // announced in their order.
    auto startFetch = [&](const Step& step) {
        return m_catalogue->fetchStreams(address, step.kind, playlistId);
    };
    std::optional<QCoro::Task<std::shared_ptr<const XtreamStreamList>>> pending;
    pending.emplace(startFetch(steps[0]));
    qint64 total = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        publish(m_state.copyWith(step.categoriesAt, std::nullopt, step.categoriesText));
        publish(m_state.copyWith(step.streamsAt, std::nullopt, step.streamsText));
        QCoro::Task<std::shared_ptr<const XtreamStreamList>> fetch = std::move(*pending);
        pending.reset();
        const std::shared_ptr<const XtreamStreamList> list = co_await std::move(fetch);
        if (i + 1 < std::size(steps)) {
            pending.emplace(startFetch(steps[i + 1]));
        }
        const qint64 count = list ? list->size() : 0;
        if (count == 0) {
            continue;
        }
        total += count;
        const QString message = text::saving(count, step.savingWhat);
        switch (step.kind) {
        case XtreamAddress::Kind::Live:
            publish(m_state.copyWith(step.savingAt, std::nullopt, message, count));
            break;
        case XtreamAddress::Kind::Movie:
            publish(m_state.copyWith(step.savingAt, std::nullopt, message, std::nullopt, count));
            break;
        case XtreamAddress::Kind::Series:
            publish(m_state.copyWith(step.savingAt, std::nullopt, message, std::nullopt,
                                     std::nullopt, count));
            break;
        }
        auto write = writeInSlices(
            count, [list](qsizetype start, qsizetype end) { return list->rows(start, end); });
        co_await std::move(write);
    }

    auto committed = endBulk();
    co_await std::move(committed);
    if (total == 0) {
        throw PlaylistImportError(text::kNothingOnAccount);
    }
    auto finished = m_db->markImportFinished(playlistId);
    co_await std::move(finished);
    auto guide = applyGuideAddress(epgUrl);
    co_await std::move(guide);
    run->playlistId.reset();
    publish(m_state.copyWith(1.0, false, text::xtreamImported(total), std::nullopt, std::nullopt,
                             std::nullopt, text::kReady));
    co_return true;
}

QCoro::Task<XtreamAccountAnswer> PlaylistImportNotifier::checkAccount(XtreamAddress address,
                                                                      AccountCheckTexts texts) {
    auto check = m_client->get(address.api(), {.maxBodyBytes = AnswerBounds::kAccount});
    const HttpResponse account = co_await std::move(check);
    PlaylistImportError::requireAnswer(account);
    if (account.status == 401 || account.status == 403) {
        throw PlaylistImportError(texts.blocked(account.status));
    }
    if (account.status == 404) {
        throw PlaylistImportError(texts.notFound);
    }
    if (account.status == 884) {
        throw PlaylistImportError(texts.tooManyConnections);
    }
    auto reading = QtConcurrent::run(&XtreamAccountAnswer::read, account.body);
    XtreamAccountAnswer answer = co_await std::move(reading);
    if (answer.rejected) {
        throw PlaylistImportError(text::kForbiddenAccount);
    }
    if (answer.unreadable) {
        throw PlaylistImportError(texts.unreadable);
    }
    co_return answer;
}

// ---- Refresh ----

QCoro::Task<bool> PlaylistImportNotifier::refreshPlaylist(Record playlist) {
    const auto release = qScopeGuard([] { MemoryRelease::soon(); });
    try {
        publish(m_state.copyWith(0.05, true, text::kConnecting));
        const qint64 playlistId = record::intOf(playlist, QStringLiteral("id"));
        const QString user = record::textOf(playlist, QStringLiteral("username")).trimmed();
        const QString pass = record::textOf(playlist, QStringLiteral("password")).trimmed();
        // Either the type or a complete pair of credentials selects the Xtream path; a username
        // alone means M3U.
        const bool xtream = record::textOf(playlist, QStringLiteral("type"))
                                .toLower()
                                .contains(QLatin1String("xtream")) ||
                            (!user.isEmpty() && !pass.isEmpty());
        if (xtream) {
            auto run = refreshXtream(playlistId, record::textOf(playlist, QStringLiteral("url")),
                                     user, pass);
            co_await std::move(run);
        } else {
            auto run = refreshM3u(playlistId, record::textOf(playlist, QStringLiteral("url")));
            co_await std::move(run);
        }
        publish(m_state.copyWith(1.0, false, text::kRefreshed, std::nullopt, std::nullopt,
                                 std::nullopt, text::kReady));
        co_return true;
    } catch (const UnreadableListError& e) {
        // Handled first so that the message can name the list that could not be read.
        co_return fail(text::refreshUnreadableList(e.list()));
    } catch (const PlaylistImportError& e) {
        co_return fail(e.message());
    } catch (const StorageError& e) {
        co_return fail(e.message());
    } catch (const std::exception& e) {
        co_return fail(QString::fromUtf8(e.what()));
    }
}

// Both indexes are built from one reading, so they describe the same moment. They are replaced
// only after it succeeds; if it throws, the previous ones stay.
QCoro::Task<> PlaylistImportNotifier::captureUserState(qint64 playlistId) {
    auto reading = m_db->getUserStateForPlaylist(playlistId);
    const RecordList captured = co_await std::move(reading);
    m_userState = UserStateIndex(captured);
    m_seriesIndex = UserStateIndex::seriesKeys(captured);
}

QCoro::Task<> PlaylistImportNotifier::refreshXtream(qint64 playlistId, QString url, QString user,
                                                    QString pass) {
    const XtreamAddress address(_cleanBaseUrl(url), user, pass);
    auto check = checkAccount(address, {text::refreshAccountBlocked, text::kRefreshNotFound,
                                        text::kRefresh884, text::kRefreshAccountUnreadable});
    const XtreamAccountAnswer answer = co_await std::move(check);
    if (answer.expDate && !answer.expDate->isEmpty() && *answer.expDate != QLatin1String("null")) {
        auto storeExpiry = m_db->updatePlaylistExpDate(playlistId, *answer.expDate);
        co_await std::move(storeExpiry);
    }
    auto capture = captureUserState(playlistId);
    co_await std::move(capture);

    publish(m_state.copyWith(0.15, std::nullopt, text::kRefreshLiveCategories));
    // Announces the streams step of a kind once its categories are in.
    auto announce = [this](double progress, const QString& message) {
        return [this, progress, message] {
            publish(m_state.copyWith(progress, std::nullopt, message));
        };
    };
    // The three lists are read and checked before anything is replaced; they stay as parsed
    // answers, and their rows are made a slice at a time while the replacement is written.
    auto live = m_catalogue->fetchStreams(address, XtreamAddress::Kind::Live, playlistId,
                                          announce(0.35, text::kLive));
    const std::shared_ptr<const XtreamStreamList> liveList = co_await std::move(live);
    const qint64 liveCount = liveList ? liveList->size() : 0;
    publish(m_state.copyWith(0.45, std::nullopt, std::nullopt, liveCount));

    publish(m_state.copyWith(0.52, std::nullopt, text::kMovieCategories));
    auto movies = m_catalogue->fetchStreams(address, XtreamAddress::Kind::Movie, playlistId,
                                            announce(0.65, text::kMovies));
    const std::shared_ptr<const XtreamStreamList> movieList = co_await std::move(movies);
    const qint64 movieCount = movieList ? movieList->size() : 0;
    publish(m_state.copyWith(0.75, std::nullopt, std::nullopt, std::nullopt, movieCount));

    publish(m_state.copyWith(0.8, std::nullopt, text::kSeriesCategories));
    auto series = m_catalogue->fetchStreams(address, XtreamAddress::Kind::Series, playlistId,
                                            announce(0.88, text::kSeries));
    const std::shared_ptr<const XtreamStreamList> seriesList = co_await std::move(series);
    const qint64 seriesCount = seriesList ? seriesList->size() : 0;
    publish(m_state.copyWith(0.92, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             seriesCount));

    const qint64 total = liveCount + movieCount + seriesCount;
    if (total == 0) {
        throw PlaylistImportError(text::kRefreshEmpty);
    }
    publish(m_state.copyWith(0.95, std::nullopt, text::kSavingFresh));
    const std::array<std::shared_ptr<const XtreamStreamList>, 3> lists{liveList, movieList,
                                                                       seriesList};
    // Rows [start, end) of the three lists one after the other, with the user's state put back.
    auto slice = [lists, index = m_userState](qsizetype start, qsizetype end) {
        RecordList rows;
        qsizetype offset = 0;
        for (const auto& list : lists) {
            const qsizetype size = list ? list->size() : 0;
            const qsizetype from = std::max(start, offset);
            const qsizetype to = std::min(end, offset + size);
            if (from < to) {
                rows.append(list->rows(from - offset, to - offset));
            }
            offset += size;
        }
        index.restore(rows);
        return rows;
    };
    auto replace = m_db->replaceChannelsInSlices(playlistId, total, slice, m_seriesIndex);
    co_await std::move(replace);
}

QCoro::Task<> PlaylistImportNotifier::refreshM3u(qint64 playlistId, QString url) {
    publish(m_state.copyWith(0.3, std::nullopt, text::kM3uDownloading));
    auto download = m_client->get(QUrl(url));
    const HttpResponse response = co_await std::move(download);
    PlaylistImportError::requireAnswer(response);
    if (response.status == 401 || response.status == 403) {
        throw PlaylistImportError(text::refreshM3uBlocked(response.status));
    }
    if (response.status == 404) {
        throw PlaylistImportError(text::kRefreshM3uNotFound);
    }
    auto parsing = QtConcurrent::run(
        [body = response.body, playlistId] { return M3uParser::parse(body, playlistId); });
    auto parsed = takeResult(std::move(parsing));
    RecordList rows = co_await std::move(parsed);
    if (rows.isEmpty()) {
        throw PlaylistImportError(text::kRefreshNoChannels);
    }
    auto capture = captureUserState(playlistId);
    co_await std::move(capture);

    struct Prepared {
        RecordList rows;
        TypeCounts counts;
    };
    auto restoring = QtConcurrent::run([index = m_userState, rows = std::move(rows)]() mutable {
        Prepared prepared;
        for (const Record& row : std::as_const(rows)) {
            const QString type = record::textOf(row, QStringLiteral("stream_type"));
            if (type == QLatin1String("live")) {
                ++prepared.counts.live;
            } else if (type == QLatin1String("movie")) {
                ++prepared.counts.movie;
            } else if (type == QLatin1String("series")) {
                ++prepared.counts.series;
            }
        }
        index.restore(rows);
        prepared.rows = std::move(rows);
        return prepared;
    });
    auto restored = takeResult(std::move(restoring));
    Prepared prepared = co_await std::move(restored);
    const qint64 total = prepared.rows.size();
    publish(m_state.copyWith(0.85, std::nullopt, text::saving(total, QStringLiteral("channels")),
                             prepared.counts.live == 0 ? total : prepared.counts.live,
                             prepared.counts.movie, prepared.counts.series));
    // The M3U form carries no series ids of its own, so its episode history stays where it is.
    auto replace = m_db->replaceChannelsForPlaylist(playlistId, std::move(prepared.rows));
    co_await std::move(replace);
}
