/*
 * Downloads one kind of catalogue in two steps, the categories and then the streams that refer to
 * them, and hands the rows back in slices. The network calls are awaited, and parsing and mapping
 * run through QtConcurrent on other threads. The order matters because the category names are an
 * input to the mapping.
 */
#include "features/playlist/presentation/XtreamCatalogueReader.h"

#include "core/network/HttpClient.h"
#include "features/playlist/presentation/PlaylistImportError.h"
#include "features/playlist/presentation/XtreamCatalogueParser.h"

#include <QHash>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace {

// Rounds the number of slices up: 1050 rows at size 500 reserve three, of 500, 500 and 50 rows.
// The size must be above zero, as it is both the divisor and the loop's step.
QList<RecordList> inSlices(const RecordList& rows, qsizetype size) {
    QList<RecordList> slices;
    slices.reserve((rows.size() + size - 1) / size);
    for (qsizetype start = 0; start < rows.size(); start += size) {
        slices.append(rows.mid(start, size));
    }
    return slices;
}

} // namespace

XtreamCatalogueReader::XtreamCatalogueReader(HttpClient& client, qsizetype sliceRows,
                                             QObject* parent)
    : QObject(parent), m_client(&client), m_sliceRows(sliceRows) {}

QCoro::Task<QList<RecordList>>
XtreamCatalogueReader::fetchRows(XtreamAddress address, XtreamAddress::Kind kind,
                                 QString categoriesAction, QString streamsAction, qint64 playlistId,
                                 std::function<void()> beforeStreams) {
    // May run while the importer goes on with other steps, or outlive it.
    const QPointer<XtreamCatalogueReader> self(this);
    const qsizetype sliceRows = m_sliceRows;
    auto categoriesRequest = m_client->get(address.api(categoriesAction));
    const HttpResponse categoriesAnswer = co_await std::move(categoriesRequest);
    PlaylistImportError::requireAnswer(categoriesAnswer);
    auto categoriesParsing =
        QtConcurrent::run(&XtreamCatalogueParser::categories, categoriesAnswer.body);
    const QHash<QString, QString> categories = co_await std::move(categoriesParsing);
    // The reader may be gone after the waits above, and the next request goes through its
    // m_client.
    if (!self) {
        co_return {};
    }

    if (beforeStreams) {
        beforeStreams();
    }
    auto streamsRequest = m_client->get(address.api(streamsAction));
    HttpResponse streamsAnswer = co_await std::move(streamsRequest);
    PlaylistImportError::requireAnswer(streamsAnswer);
    // The task captures values and nothing of the reader, so it can finish after the reader is
    // destroyed.
    auto mapping = QtConcurrent::run([body = std::exchange(streamsAnswer.body, {}), kind,
                                      categories, playlistId, address, sliceRows] {
        return inSlices(XtreamCatalogueParser::streams(body, kind, categories, playlistId, address),
                        sliceRows);
    });
    co_return co_await std::move(mapping);
}
