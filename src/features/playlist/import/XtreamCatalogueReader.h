#pragma once

#include "core/network/XtreamAddress.h"
#include "core/utils/Record.h"
#include "features/playlist/import/XtreamStreamList.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class HttpClient;

// Downloads one kind of an Xtream Codes catalogue (its categories, then its streams) and reads it
// into a list that makes store rows a range at a time, the parsing on worker threads. A missing
// answer throws PlaylistImportError, an answer that is not a list UnreadableListError; a reader
// destroyed meanwhile ends with no rows.
class XtreamCatalogueReader : public QObject {
    Q_OBJECT
public:
    // Requests go through `client`, which must outlive the reader (a sibling under one parent
    // does).
    explicit XtreamCatalogueReader(HttpClient& client, QObject* parent = nullptr);

    // The kind's answers, read but not yet turned into rows: an import or a refresh makes and
    // writes them a slice at a time. `beforeStreams`, when set, runs once the categories are
    // read and the streams are about to be asked for. Null when the reader was destroyed
    // meanwhile.
    QCoro::Task<std::shared_ptr<const XtreamStreamList>>
    fetchStreams(XtreamAddress address, XtreamAddress::Kind kind, qint64 playlistId,
                 std::function<void()> beforeStreams = {});

private:
    HttpClient* m_client;
};
