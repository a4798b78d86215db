#pragma once

#include "core/network/XtreamAddress.h"
#include "core/utils/Record.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

// Turns the catalogue answers of an Xtream Codes server into catalogue rows. Pure functions of
// the bytes, meant to run on a worker thread: a movie list can be tens of megabytes. An answer
// that is not JSON, not a list (nor an object holding "streams"), or is cut short is no list
// at all (nullopt): providers send an error page with status 200 when they are overloaded, and
// reading it as "no entries" would empty the catalogue. Entries of the wrong types are skipped.
class XtreamCatalogueParser {
public:
    using Kind = XtreamAddress::Kind;

    // category_id (as text) -> category_name (as text); entries lacking either are skipped.
    [[nodiscard]] static std::optional<QHash<QString, QString>> categories(const QByteArray& body);

    // One row per object entry that has an id, in answer order.
    [[nodiscard]] static std::optional<RecordList>
    streams(const QByteArray& body, Kind kind, const QHash<QString, QString>& categoryNames,
            qint64 playlistId, const XtreamAddress& address);

    // The entries of an answer already in hand (a list, or JSON text of a list or of an object
    // holding "streams"), by the same rule; anything else gives none.
    [[nodiscard]] static QVariantList toList(const QVariant& body);
};
