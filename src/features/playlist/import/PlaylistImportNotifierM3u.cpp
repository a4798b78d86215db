// Adding and refreshing an M3U playlist: the list is downloaded whole, parsed on a worker, and
// its records are made and written a slice at a time (on a refresh, inside the one transaction
// that replaces the old rows).
#include "features/playlist/import/PlaylistImportNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/HttpClient.h"
#include "core/network/M3uParser.h"
#include "core/utils/LogCategories.h"
#include "core/utils/FutureResult.h"
#include "core/services/PlaylistAccountStatusService.h"
#include "features/playlist/import/PlaylistImportError.h"
#include "features/playlist/import/PlaylistImportTexts.h"
#include "core/network/ProviderRejection.h"
#include "features/playlist/import/UserStateIndex.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <optional>
#include <utility>

namespace {

namespace text = playlistimport::text;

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

// `checkRejection`: a first import refuses a page that names a 401 or 403 refusal; a refresh
// takes the list as it comes (such a page has no entries, and fails as an empty list).
ParsedM3u parseM3u(const QByteArray& body, bool checkRejection) {
    ParsedM3u parsed;
    parsed.text = M3uParser::asUtf8(body);
    parsed.rejected = checkRejection && ProviderRejection::inBody(parsed.text);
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

// The parsed entries as the store's slice source: records are made a slice at a time, so that
// an import or a refresh never holds the whole playlist as records. The entries point into the
// text, which the source keeps alive with them until the last slice is made.
struct KeptM3u {
    QByteArray text;
    QList<M3uEntry> list;
    QByteArrayView header;
};

std::shared_ptr<const KeptM3u> keep(ParsedM3u&& parsed) {
    return std::make_shared<const KeptM3u>(
        KeptM3u{std::move(parsed.text), std::move(parsed.entries), parsed.header});
}

// The link's status as the manager's check would conclude it, from the answer the import
// already has: for a plain link that check downloads the whole list a second time. A link that
// carries an account is checked at the account's server instead (a small answer that also
// tells the expiry), so it gets none here. The body was looked at for a refusal on the worker;
// a list that reached here is not one.
std::optional<QString> linkStatusOf(const QString& link, const HttpResponse& response) {
    const Record playlist{{QStringLiteral("type"), QStringLiteral("M3U")},
                          {QStringLiteral("url"), link}};
    if (PlaylistAccountStatusService::xtreamAccountOf(playlist)) {
        return std::nullopt;
    }
    HttpResponse answer;
    answer.hasResponse = response.hasResponse;
    answer.status = response.status;
    return PlaylistAccountStatusService::linkStatusOf(answer);
}

RecordList recordsOf(const KeptM3u& kept, qint64 playlistId, qsizetype start, qsizetype end) {
    return M3uParser::toRecords(kept.list.constData() + start, kept.list.constData() + end,
                                playlistId, kept.header);
}

} // namespace

QCoro::Task<bool> PlaylistImportNotifier::importM3u(QString name, QString url, QString epgUrl,
                                                    QString serverId) {
    // A link given as an M3U playlist stays one, even when it carries an account: it is shown,
    // refreshed and edited as the link the user gave.
    const QString link = url.trimmed();
    m_lastImported.reset();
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

    auto parsing = QtConcurrent::run(parseM3u, response.body, true);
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
    if (const std::optional<QString> status = linkStatusOf(link, response)) {
        playlist.insert(QStringLiteral("exp_date"), *status);
    }
    // Without a guide address of the user's, the playlist's own guides are its guide.
    const QString ownGuide = epgUrl.trimmed().isEmpty() ? parsed.guideAddresses : QString();
    if (!ownGuide.isEmpty()) {
        playlist.insert(QStringLiteral("epg_url"), ownGuide);
    }
    auto insert = m_db->insertPlaylistForImport(std::move(playlist));
    const qint64 playlistId = co_await std::move(insert);
    run->playlistId = playlistId;
    publish(m_state.copyWith(0.85, std::nullopt, text::saving(total, QStringLiteral("channel"), QStringLiteral("channels")),
                             parsed.counts.live == 0 ? total : parsed.counts.live,
                             parsed.counts.movie, parsed.counts.series));

    const auto kept = keep(std::move(parsed));
    auto bulk = m_writer.begin();
    co_await std::move(bulk);
    auto write = m_writer.write(total, [kept, playlistId](qsizetype start, qsizetype end) {
        return recordsOf(*kept, playlistId, start, end);
    });
    co_await std::move(write);

    auto committed = m_writer.end();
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
    m_lastImported = playlistId;
    publish(m_state.copyWith(1.0, false, text::m3uImported(total), std::nullopt, std::nullopt,
                             std::nullopt, text::kReady));
    co_return true;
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
    auto parsing = QtConcurrent::run(parseM3u, response.body, false);
    auto taking = takeResult(std::move(parsing));
    ParsedM3u parsed = co_await std::move(taking);
    const qint64 total = parsed.entries.size();
    if (total == 0) {
        throw PlaylistImportError(text::kRefreshNoChannels);
    }
    auto capture = captureUserState(playlistId);
    co_await std::move(capture);

    publish(m_state.copyWith(0.85, std::nullopt, text::saving(total, QStringLiteral("channel"), QStringLiteral("channels")),
                             parsed.counts.live == 0 ? total : parsed.counts.live,
                             parsed.counts.movie, parsed.counts.series));
    const auto kept = keep(std::move(parsed));
    auto slice = [kept, playlistId, index = m_userState](qsizetype start, qsizetype end) {
        RecordList rows = recordsOf(*kept, playlistId, start, end);
        index.restore(rows);
        return rows;
    };
    // The M3U form carries no series ids of its own, so its episode history stays where it is.
    auto replace = m_db->replaceChannelsInSlices(playlistId, total, slice);
    co_await std::move(replace);
    // The list just read is the status check's answer too (see linkStatusOf).
    if (const std::optional<QString> status = linkStatusOf(url, response)) {
        auto write = m_db->updatePlaylistExpDate(playlistId, *status);
        co_await std::move(write);
    }
}
