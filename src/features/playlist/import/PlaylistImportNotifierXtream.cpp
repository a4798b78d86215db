// Adding and refreshing an Xtream Codes account: the account check, then the live, movie and
// series lists of the provider's API.
#include "features/playlist/import/PlaylistImportNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAccountAnswer.h"
#include "core/network/XtreamAddress.h"
#include "core/services/GuideSource.h"
#include "features/playlist/import/PlaylistImportError.h"
#include "features/playlist/import/PlaylistImportTexts.h"
#include "features/playlist/import/UserStateIndex.h"
#include "features/playlist/import/XtreamCatalogueReader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace {
namespace text = playlistimport::text;
} // namespace

// Sets up one import and hands it to finish. The ImportRun is shared between the steps and finish,
// and its playlistId names a playlist whose row exists but whose import isn't complete yet.
QCoro::Task<bool> PlaylistImportNotifier::importXtream(QString name, QString username,
                                                       QString password, QString serverUrl,
                                                       QString epgUrl, QString serverId) {
    // Must come before runXtreamImport is called: a QCoro task starts running at the call, not at
    // co_await. Clearing it first also means that a failed import leaves no id of an earlier one
    // behind.
    m_lastImported.reset();
    auto run = std::make_shared<ImportRun>();
    auto steps = runXtreamImport(name, username, password, serverUrl, epgUrl, serverId, run);
    co_return co_await finish(std::move(steps), run);
}

QCoro::Task<bool> PlaylistImportNotifier::runXtreamImport(QString name, QString username,
                                                          QString password, QString serverUrl,
                                                          QString epgUrl, QString serverId,
                                                          RunHandle run) {
    // The emptiness test below looks at the address as typed, not at this cleaned form. Throwing
    // there comes before any request is sent or any row is made.
    const QString base = XtreamAddress::cleanBaseUrl(serverUrl);
    const QString user = username.trimmed();
    const QString pass = password.trimmed();
    if (serverUrl.trimmed().isEmpty() || user.isEmpty() || pass.isEmpty()) {
        throw PlaylistImportError(text::kRequired);
    }
    const XtreamAddress address(base, user, pass);
    publish(m_state.copyWith(0.05, true, text::kAuthenticating, 0, 0, 0, text::kProcessing));

    // The texts are given by position: blocked, not found, too many connections, unreadable. The
    // first is a function, because its message includes the HTTP status.
    auto check = checkAccount(address, {text::accountBlocked, text::kXtreamNotFound,
                                        text::kXtream884, text::kAccountUnreadable});
    const XtreamAccountAnswer answer = co_await std::move(check);
    // A refusal counts only together with user info; an answer without user info passes this test
    // and the import goes on to the lists.
    if (answer.hasUserInfo && answer.refused) {
        throw PlaylistImportError(answer.refusalReason());
    }

    // The address and credentials are stored in the cleaned and trimmed form used for the
    // requests. Without an expiry in the answer, exp_date is stored as a null QVariant.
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
    // Copied before the record is moved into the insert, because GuideSource::choose needs the
    // address and credentials again at the end.
    const Record stored = playlist;
    auto insert = m_db->insertPlaylistForImport(std::move(playlist));
    const qint64 playlistId = co_await std::move(insert);
    // Noted as soon as the row exists, so that any throw from here on leaves the id in the run for
    // finish.
    run->playlistId = playlistId;
    // One begin and one end enclose the writes of all three kinds.
    auto bulk = m_writer.begin();
    co_await std::move(bulk);

    struct Step {
        XtreamAddress::Kind kind;
        double categoriesAt;
        QString categoriesText;
        double streamsAt;
        QString streamsText;
        double savingAt;
        QString savingWhat;
        QString savingWhats;
    };
    // The position in this table is also the index into Turn::categoriesIn, which has three slots,
    // so a further kind needs a further slot. The progress values rise from row to row, which
    // keeps the bar from running backwards.
    const Step steps[] = {
        {XtreamAddress::Kind::Live, 0.18, text::kLiveCategories, 0.3, text::kLive, 0.45,
         QStringLiteral("live channel"), QStringLiteral("live channels")},
        {XtreamAddress::Kind::Movie, 0.52, text::kMovieCategories, 0.65, text::kMovies, 0.75,
         QStringLiteral("movie"), QStringLiteral("movies")},
        {XtreamAddress::Kind::Series, 0.8, text::kSeriesCategories, 0.88, text::kSeries, 0.95,
         QStringLiteral("series"), QStringLiteral("series")},
    };
    // Each kind's lists are downloaded while the kind before it is written. The status line says
    // what is downloading once that kind's turn comes: its categories, or its streams once the
    // categories are in; a download that ended while the kind before was written is not
    // announced after the fact.
    struct Turn {
        // Index of the kind whose turn it is; a download for a later kind stays quiet until this
        // reaches it.
        std::size_t current = 0;
        // Set even when the callback may not publish, so that the loop can choose between the
        // categories and streams messages when the turn comes.
        std::array<bool, 3> categoriesIn{};
        bool over = false;
    };
    // Shared, because a download's callback can outlive this coroutine's frame. The guard below
    // borrows the raw pointer and its deleter sets a flag instead of freeing; being declared
    // later, it is destroyed while this owner still holds the object.
    const auto turn = std::make_shared<Turn>();
    // Whatever ends the import, a download still running no longer speaks.
    const std::unique_ptr<Turn, void (*)(Turn*)> silence(turn.get(),
                                                         [](Turn* t) { t->over = true; });
    // Calling this starts the download at once, and the task returned is awaited later. The outer
    // lambda borrows the locals and is used only inside this frame, while the inner callback
    // copies its progress value and message because it runs later.
    auto startFetch = [&](std::size_t i) {
        const Step& step = steps[i];
        return m_catalogue->fetchStreams(
            address, step.kind, playlistId,
            [this, turn, i, at = step.streamsAt, message = step.streamsText] {
                turn->categoriesIn[i] = true;
                if (!turn->over && turn->current == i) {
                    publish(m_state.copyWith(at, std::nullopt, message));
                }
            });
    };
    // Holds at most one download started ahead. It is an optional so that it can be emptied and
    // filled again on each pass.
    std::optional<QCoro::Task<std::shared_ptr<const XtreamStreamList>>> pending;
    pending.emplace(startFetch(0));
    qint64 total = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        // Set before the status line is chosen, so that a categories callback arriving from now on
        // publishes the streams message itself.
        turn->current = i;
        // A list that is already in gets no downloading message. If the movies arrived while the
        // live channels were being written, the status goes straight on to saving movies.
        if (!pending->isReady()) {
            publish(turn->categoriesIn[i]
                        ? m_state.copyWith(step.streamsAt, std::nullopt, step.streamsText)
                        : m_state.copyWith(step.categoriesAt, std::nullopt, step.categoriesText));
        }
        // Moved out first, so that the slot is free for the next kind while this list is being
        // written.
        QCoro::Task<std::shared_ptr<const XtreamStreamList>> fetch = std::move(*pending);
        pending.reset();
        const std::shared_ptr<const XtreamStreamList> list = co_await std::move(fetch);
        // Started only after the current list has arrived, so two kinds are never downloaded at
        // the same time. The overlap is between writing kind i and downloading kind i + 1: movies
        // download while live channels are saved.
        if (i + 1 < std::size(steps)) {
            pending.emplace(startFetch(i + 1));
        }
        // A null list counts as empty. Skipping it loses nothing of the next kind, whose download
        // has already been started above.
        const qint64 count = list ? list->size() : 0;
        if (count == 0) {
            continue;
        }
        total += count;
        const QString message = text::saving(count, step.savingWhat, step.savingWhats);
        // The count's position in copyWith decides which kind it is shown for: live, then movie,
        // then series.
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
        // The lambda shares ownership of the parsed list, which keeps it alive while the writer
        // asks for one slice of rows after another.
        auto write = m_writer.write(
            count, [list](qsizetype start, qsizetype end) { return list->rows(start, end); });
        co_await std::move(write);
    }

    // Closed before the total is tested, so an account with nothing on it also ends the bulk write
    // before the throw. The run still holds the playlist id at that point.
    auto committed = m_writer.end();
    co_await std::move(committed);
    if (total == 0) {
        throw PlaylistImportError(text::kNothingOnAccount);
    }
    // Comes after the end of the bulk write, so a playlist is marked finished only once its rows
    // have gone through.
    auto finished = m_db->markImportFinished(playlistId);
    co_await std::move(finished);
    auto guide = applyGuideAddress(epgUrl);
    co_await std::move(guide);
    if (epgUrl.trimmed().isEmpty() && m_guideSync) {
        // Without a guide address of its own the account's whole guide is used, unless the user
        // set one for every playlist.
        auto readingCustom = m_db->getSetting(settingkeys::kCustomEpgUrl);
        const std::optional<QString> custom = co_await std::move(readingCustom);
        // A missing custom setting is passed as an empty string. The sync is started only if the
        // choice falls on the provider's own guide.
        const GuideSource chosen = GuideSource::choose(custom.value_or(QString()), stored);
        if (chosen.kind() == GuideSource::Kind::Provider) {
            m_guideSync(chosen.address());
        }
    }
    // Cleared after the last awaited step, since until then a throw must still find the id in the
    // run.
    run->playlistId.reset();
    m_lastImported = playlistId;
    publish(m_state.copyWith(1.0, false, text::xtreamImported(total), std::nullopt, std::nullopt,
                             std::nullopt, text::kReady));
    co_return true;
}

// Shared by import and refresh, which differ in the texts they pass. The HTTP status is judged
// first, then the body is parsed on a worker thread. Each failure is thrown as a
// PlaylistImportError; a refusal stated in the user info is not judged here but returned to the
// caller.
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
    // Tested before unreadable, so an answer with both flags set is reported as a refusal. This
    // text is the same for both callers.
    if (answer.rejected) {
        throw PlaylistImportError(text::kForbiddenAccount);
    }
    if (answer.unreadable) {
        throw PlaylistImportError(texts.unreadable);
    }
    co_return answer;
}

// Refreshes in the order account check, expiry, user state, three lists, replacement. The old rows
// are not touched until the last step, so a throw before it leaves them in place, though a new
// expiry may already be stored.
QCoro::Task<> PlaylistImportNotifier::refreshXtream(qint64 playlistId, QString url, QString user,
                                                    QString pass) {
    const XtreamAddress address(XtreamAddress::cleanBaseUrl(url), user, pass);
    auto check = checkAccount(address, {text::refreshAccountBlocked, text::kRefreshNotFound,
                                        text::kRefresh884, text::kRefreshAccountUnreadable});
    const XtreamAccountAnswer answer = co_await std::move(check);
    // A missing expiry, an empty one and the literal text "null" all leave the stored date as it
    // was.
    if (answer.expDate && !answer.expDate->isEmpty() && *answer.expDate != QLatin1String("null")) {
        auto storeExpiry = m_db->updatePlaylistExpDate(playlistId, *answer.expDate);
        co_await std::move(storeExpiry);
    }
    // Has to finish before the slice lambda below is created, because that lambda copies
    // m_userState at that moment.
    auto capture = captureUserState(playlistId);
    co_await std::move(capture);

    publish(m_state.copyWith(0.15, std::nullopt, text::kRefreshLiveCategories));
    // Announces the streams step of a kind once its categories are in.
    auto announce = [this](double progress, const QString& message) {
        // The message arrives by reference but is captured by value, since the callback runs after
        // announce has returned.
        return [this, progress, message] {
            publish(m_state.copyWith(progress, std::nullopt, message));
        };
    };
    // The three lists are read and checked before anything is replaced; they stay as parsed
    // answers, and their rows are made a slice at a time while the replacement is written.
    auto live = m_catalogue->fetchStreams(address, XtreamAddress::Kind::Live, playlistId,
                                          announce(0.35, text::kLive));
    // Unlike the import, each list is awaited before the next is requested. The categories
    // callbacks therefore come in turn and need no check of whose turn it is.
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
    // Only a refresh with all three lists empty is refused. If one kind is empty and another is
    // not, the replacement goes ahead without rows for the empty kind.
    if (total == 0) {
        throw PlaylistImportError(text::kRefreshEmpty);
    }
    publish(m_state.copyWith(0.95, std::nullopt, text::kSavingFresh));
    // The order here fixes the row numbering that slice uses, and the lambda's copy of the array
    // keeps the lists alive during the replacement.
    const std::array<std::shared_ptr<const XtreamStreamList>, 3> lists{liveList, movieList,
                                                                       seriesList};
    // Rows [start, end) of the three lists one after the other, with the user's state put back.
    auto slice = [lists, index = m_userState](qsizetype start, qsizetype end) {
        RecordList rows;
        qsizetype offset = 0;
        // offset is the number of the current list's first row in the joined sequence. With 100
        // live, 50 movie and 30 series rows, the slice [90, 160) takes live rows 90 to 100, movie
        // rows 0 to 50 and series rows 0 to 10, 70 in all.
        for (const auto& list : lists) {
            const qsizetype size = list ? list->size() : 0;
            const qsizetype from = std::max(start, offset);
            const qsizetype to = std::min(end, offset + size);
            // False for a list outside the slice and also for a null one: its size is 0, so `to`
            // can't exceed `from` and the pointer is never followed.
            if (from < to) {
                rows.append(list->rows(from - offset, to - offset));
            }
            offset += size;
        }
        index.restore(rows);
        return rows;
    };
    // m_seriesIndex is passed here but not in the M3U refresh, whose entries have no series ids to
    // match episode history by.
    auto replace = m_db->replaceChannelsInSlices(playlistId, total, slice, m_seriesIndex);
    co_await std::move(replace);
}
