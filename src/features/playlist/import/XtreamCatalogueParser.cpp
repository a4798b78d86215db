/*
 * Offers the catalogue readings as stateless functions: category answers become a map from id to
 * name, and that map is then passed in to turn a stream answer into rows. Both report an
 * unreadable answer as nullopt, while `toList` handles a QVariant and answers failure with an
 * empty list.
 */
#include "features/playlist/import/XtreamCatalogueParser.h"

#include "core/utils/ProviderText.h"
#include "features/playlist/import/XtreamJson.h"
#include "features/playlist/import/XtreamStreamList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

using xtreamjson::fieldText;
using xtreamjson::forEachEntry;

std::optional<QHash<QString, QString>> XtreamCatalogueParser::categories(const QByteArray& body) {
    QHash<QString, QString> names;
    simdjson::dom::parser parser;
    const bool read = forEachEntry(parser, body, [&](const simdjson::dom::object& entry) {
        const std::optional<QString> id = fieldText(entry, "category_id");
        const std::optional<QString> name = fieldText(entry, "category_name");
        if (id && name) {
            // The id is trimmed here and again when rows look up their group, so " 12 ", "12" and
            // the number 12 all meet under "12". A repeated id keeps its last name.
            names.insert(id->trimmed(), ProviderText::cleaned(name->trimmed()));
        }
    });
    // An answer of "[]" does not end here: it was read, and gives an empty map.
    if (!read) {
        return std::nullopt;
    }
    return names;
}

std::optional<RecordList>
XtreamCatalogueParser::streams(const QByteArray& body, Kind kind,
                               const QHash<QString, QString>& categoryNames, qint64 playlistId,
                               const XtreamAddress& address) {
    const auto list = XtreamStreamList::parse(
        body, {.kind = kind, .categoryNames = categoryNames, .playlistId = playlistId,
               .address = address});
    if (!list) {
        return std::nullopt;
    }
    // The full range makes every row at once; callers wanting slices use XtreamStreamList
    // directly.
    return list->rows(0, list->size());
}

QVariantList XtreamCatalogueParser::toList(const QVariant& body) {
    // Entries are handed back as they are, including those that are not objects.
    if (body.typeId() == QMetaType::QVariantList) {
        return body.toList();
    }
    if (body.typeId() != QMetaType::QString && body.typeId() != QMetaType::QByteArray) {
        return {};
    }
    const QByteArray bytes = body.typeId() == QMetaType::QString
                                 ? body.toString().trimmed().toUtf8()
                                 : body.toByteArray().trimmed();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return {};
    }
    if (doc.isArray()) {
        return doc.array().toVariantList();
    }
    // For a document that is not an object, `object()` is empty and the value undefined, so the
    // lookup is harmless before the `isObject` test.
    const QJsonValue streams = doc.object().value(QStringLiteral("streams"));
    if (doc.isObject() && streams.isArray()) {
        return streams.toArray().toVariantList();
    }
    return {};
}
