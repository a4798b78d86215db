/*
 * Runs one catalogue download as a coroutine: request the categories, parse them on a worker, then
 * request the streams and parse those with the category names in hand. The two helpers turn a kind
 * into the API actions to call and the wording for errors. Each await may resume after the reader
 * is gone, so what the later steps need lives in the coroutine's own frame.
 */
#include "features/playlist/import/XtreamCatalogueReader.h"

#include "core/network/HttpClient.h"
#include "core/utils/FutureResult.h"
#include "features/playlist/import/PlaylistImportError.h"
#include "features/playlist/import/UnreadableListError.h"
#include "features/playlist/import/XtreamCatalogueParser.h"

#include <QHash>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace {

// What the user calls a kind's category list and its stream list.
std::pair<QString, QString> listNamesOf(XtreamAddress::Kind kind) {
    // Live leaves the switch for the final return, which also gives the function a result for a
    // value outside the enumerators.
    switch (kind) {
    case XtreamAddress::Kind::Movie:
        return {QStringLiteral("movie category"), QStringLiteral("movie")};
    case XtreamAddress::Kind::Series:
        return {QStringLiteral("series category"), QStringLiteral("series")};
    case XtreamAddress::Kind::Live:
        break;
    }
    return {QStringLiteral("live category"), QStringLiteral("live channel")};
}

// The API actions that list a kind's categories and its streams.
std::pair<QString, QString> actionsOf(XtreamAddress::Kind kind) {
    // Categories come first and streams second, as in `listNamesOf`; `fetchStreams` unpacks both
    // pairs by position.
    switch (kind) {
    case XtreamAddress::Kind::Movie:
        return {QStringLiteral("get_vod_categories"), QStringLiteral("get_vod_streams")};
    case XtreamAddress::Kind::Series:
        return {QStringLiteral("get_series_categories"), QStringLiteral("get_series")};
    case XtreamAddress::Kind::Live:
        break;
    }
    return {QStringLiteral("get_live_categories"), QStringLiteral("get_live_streams")};
}

} // namespace

XtreamCatalogueReader::XtreamCatalogueReader(HttpClient& client, QObject* parent)
    : QObject(parent), m_client(&client) {}

// The address and the callback are taken by value because references could dangle once the
// coroutine suspends.
QCoro::Task<std::shared_ptr<const XtreamStreamList>>
XtreamCatalogueReader::fetchStreams(XtreamAddress address, XtreamAddress::Kind kind,
                                    qint64 playlistId, std::function<void()> beforeStreams) {
    const auto [categoriesAction, streamsAction] = actionsOf(kind);
    const auto [categoriesList, streamsList] = listNamesOf(kind);
    // May run while the importer goes on with other steps, or outlive it.
    const QPointer<XtreamCatalogueReader> self(this);
    auto categoriesRequest = m_client->get(address.api(categoriesAction));
    const HttpResponse categoriesAnswer = co_await std::move(categoriesRequest);
    PlaylistImportError::requireAnswer(categoriesAnswer);
    auto categoriesParsing =
        QtConcurrent::run(&XtreamCatalogueParser::categories, categoriesAnswer.body);
    std::optional<QHash<QString, QString>> categories = co_await std::move(categoriesParsing);
    // This must come before `m_client` is used again. The steps after the next request touch no
    // member, so the guard is not repeated.
    if (!self) {
        co_return std::shared_ptr<const XtreamStreamList>();
    }
    // Must precede the dereference of `categories` below; an empty map passes, as a server may
    // have no categories.
    if (!categories) {
        throw UnreadableListError(categoriesList);
    }

    // Calling an empty std::function would throw, so the default argument needs this test.
    if (beforeStreams) {
        beforeStreams();
    }
    auto streamsRequest = m_client->get(address.api(streamsAction));
    HttpResponse streamsAnswer = co_await std::move(streamsRequest);
    PlaylistImportError::requireAnswer(streamsAnswer);
    // The answer is released on the worker once read: the list keeps what it needs.
    auto parsing =
        QtConcurrent::run([body = std::exchange(streamsAnswer.body, {}),
                           rules = XtreamStreamList::Rules{.kind = kind,
                                                           .categoryNames = std::move(*categories),
                                                           .playlistId = playlistId,
                                                           .address = address}]() mutable {
            auto list = XtreamStreamList::parse(body, std::move(rules));
            // The closure can outlive this call, so the bytes are dropped here instead of with it;
            // `mutable` permits that and the move of `rules`.
            body = {};
            return list;
        });
    auto parsed = takeResult(std::move(parsing));
    std::shared_ptr<const XtreamStreamList> list = co_await std::move(parsed);
    // Null means unreadable; a valid list without entries is a non-null object of size 0 and is
    // returned.
    if (!list) {
        throw UnreadableListError(streamsList);
    }
    co_return list;
}
