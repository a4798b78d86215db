/*
 * Turns the category and stream lists of an Xtream server into a name lookup and into
 * database-ready rows. Both parsers walk the body through forEachEntry and read fields through
 * fieldText, so numbers and strings are accepted alike. The map made by categories is meant to be
 * passed to streams, which uses it to name each row's group. An unreadable body gives nullopt,
 * while a readable list without usable entries gives an empty result, and callers can tell the two
 * apart. toList is separate: it uses Qt's JSON classes and answers every failure with an empty
 * list.
 */
#include "features/playlist/presentation/XtreamCatalogueParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <simdjson.h>

#include <optional>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A JSON value read as text the way providers' mixed shapes need it: strings as they are,
// numbers in decimal, booleans as words. Null, lists and objects count as absent.
std::optional<QString> textOf(const element& value) {
    // Each case has already established the type, which is what makes value_unsafe valid there; a
    // new case must unwrap exactly the type it matched.
    switch (value.type()) {
    case element_type::STRING: {
        const std::string_view s = value.get_string().value_unsafe();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    case element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        // Seventeen significant digits let the text convert back to the same double. A whole value
        // loses its fraction, so 1.0 reads as "1" and still matches comparisons with that text.
        return QString::number(d, 'g', 17);
    }
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

// A missing key and a key holding null, a list or an object both come back as nullopt, so callers
// need a single check.
std::optional<QString> fieldText(const simdjson::dom::object& entry, std::string_view key) {
    element value;
    if (entry.at_key(key).get(value) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return textOf(value);
}

// The entries of an answer: the list itself, or the list under "streams" of an object. Text
// around the JSON (blanks) is tolerated. Anything else (an error page, a body cut short, an
// object without a list) is no answer at all: false, and nothing visited.
template <typename Visit>
bool forEachEntry(simdjson::dom::parser& parser, const QByteArray& body, Visit visit) {
    // The parser skips surrounding blanks itself and pads a copy of the bytes as it needs.
    element root;
    if (body.isEmpty() ||
        parser.parse(body.constData(), static_cast<size_t>(body.size())).get(root) !=
            simdjson::SUCCESS) {
        // Stopping here keeps a failed download distinct from an empty catalogue: "[]" returns
        // true with no visits, an empty body returns false.
        return false;
    }
    simdjson::dom::array list;
    if (root.get_array().get(list) != simdjson::SUCCESS) {
        simdjson::dom::object holder;
        // A missing "streams" key carries its error through the chained get_array, so one
        // comparison covers both a missing key and a value that is not a list.
        if (root.get_object().get(holder) != simdjson::SUCCESS ||
            holder.at_key("streams").get_array().get(list) != simdjson::SUCCESS) {
            return false;
        }
    }
    for (element item : list) {
        simdjson::dom::object entry;
        // An item that is not an object is passed over without failing the rest: [1, {"id": 2}]
        // still returns true and visits one entry.
        if (item.get_object().get(entry) == simdjson::SUCCESS) {
            visit(entry);
        }
    }
    return true;
}

} // namespace

// Maps category ids to names. Ids are kept as text, so an id sent as 5 here matches "5" in a
// stream entry. When an id occurs twice, the later name replaces the earlier one.
std::optional<QHash<QString, QString>> XtreamCatalogueParser::categories(const QByteArray& body) {
    QHash<QString, QString> names;
    simdjson::dom::parser parser;
    const bool read = forEachEntry(parser, body, [&](const simdjson::dom::object& entry) {
        const std::optional<QString> id = fieldText(entry, "category_id");
        const std::optional<QString> name = fieldText(entry, "category_name");
        if (id && name) {
            names.insert(*id, *name);
        }
    });
    if (!read) {
        return std::nullopt;
    }
    return names;
}

std::optional<RecordList>
XtreamCatalogueParser::streams(const QByteArray& body, Kind kind,
                               const QHash<QString, QString>& categoryNames, qint64 playlistId,
                               const XtreamAddress& address) {
    const QString playlistKey = QStringLiteral("playlist_id");
    const QString nameKey = QStringLiteral("name");
    const QString urlKey = QStringLiteral("stream_url");
    const QString logoKey = QStringLiteral("logo_url");
    const QString groupKey = QStringLiteral("group_title");
    const QString typeKey = QStringLiteral("stream_type");
    const QString tvgIdKey = QStringLiteral("tvg_id");
    const QString archiveDaysKey = QStringLiteral("catchup_days");
    QString type;
    QString defaultGroup;
    // Live and movie entries share this field; the series case below replaces it.
    std::string_view idField = "stream_id";
    switch (kind) {
    case Kind::Live:
        type = QStringLiteral("live");
        defaultGroup = QStringLiteral("Live TV");
        break;
    case Kind::Movie:
        type = QStringLiteral("movie");
        defaultGroup = QStringLiteral("Movies");
        break;
    case Kind::Series:
        type = QStringLiteral("series");
        defaultGroup = QStringLiteral("Series");
        idField = "series_id";
        break;
    }
    const QString unknown = QStringLiteral("Unknown");
    const QString mp4 = QStringLiteral("mp4");

    RecordList rows;
    simdjson::dom::parser parser;
    const bool read = forEachEntry(parser, body, [&](const simdjson::dom::object& entry) {
        std::optional<QString> id = fieldText(entry, idField);
        if (!id) {
            // The fallback applies when the first field is absent or has no text form. An id that
            // is present but empty is not replaced, and the entry is dropped below, since no
            // stream address can be built from it.
            id = fieldText(entry, "id");
        }
        if (!id || id->isEmpty()) {
            return;
        }
        QString url;
        if (kind == Kind::Movie) {
            std::optional<QString> extension = fieldText(entry, "container_extension");
            // An empty extension would leave an address ending in a bare dot.
            if (!extension || extension->isEmpty()) {
                extension = mp4;
            }
            url = address.stream(kind, *id, *extension);
        } else {
            url = address.stream(kind, *id);
        }
        std::optional<QString> logo;
        if (kind == Kind::Series) {
            logo = fieldText(entry, "cover");
            // An empty cover counts as missing, so the icon gets its chance.
            if (!logo || logo->isEmpty()) {
                logo = fieldText(entry, "stream_icon");
            }
        } else {
            logo = fieldText(entry, "stream_icon");
        }
        QString group = defaultGroup;
        if (const std::optional<QString> category = fieldText(entry, "category_id")) {
            // An id that the category map does not know falls back to the same default group as an
            // entry without a category.
            group = categoryNames.value(*category, defaultGroup);
        }
        Record row;
        if (kind == Kind::Live) {
            // The guide's id for the channel; every live row has the field so that one
            // prepared insert serves them all.
            const std::optional<QString> guideId = fieldText(entry, "epg_channel_id");
            row.insert(tvgIdKey, guideId && !guideId->trimmed().isEmpty()
                                     ? QVariant(guideId->trimmed())
                                     : QVariant());
            // A channel the panel keeps an archive of replays that many days back; others
            // keep the account's catch-up rule.
            const std::optional<QString> archive = fieldText(entry, "tv_archive");
            // Missing or non-numeric text converts to 0, which the test for a positive count below
            // turns into a null field. With tv_archive 1 and a duration of "7" the row gets "7";
            // with a duration of "0" it gets null.
            const qint64 archiveDays =
                fieldText(entry, "tv_archive_duration").value_or(QString()).trimmed().toLongLong();
            const bool hasArchive = archive && (archive->trimmed() == QLatin1String("1") ||
                                                archive->trimmed() == QLatin1String("true"));
            row.insert(archiveDaysKey, hasArchive && archiveDays > 0
                                           ? QVariant(QString::number(archiveDays))
                                           : QVariant());
        }
        row.insert(playlistKey, playlistId);
        // The placeholder stands in for an absent name only; an empty name is stored as it is.
        row.insert(nameKey, fieldText(entry, "name").value_or(unknown));
        row.insert(urlKey, url);
        row.insert(logoKey, logo ? QVariant(*logo) : QVariant());
        row.insert(groupKey, group);
        row.insert(typeKey, type);
        rows.append(std::move(row));
    });
    if (!read) {
        return std::nullopt;
    }
    return rows;
}

// Accepts a body that is already a list, or JSON as text or bytes. Other types, broken JSON and
// objects without a "streams" list all give an empty list, so the result cannot tell a failure
// from an empty answer.
QVariantList XtreamCatalogueParser::toList(const QVariant& body) {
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
    const QJsonValue streams = doc.object().value(QStringLiteral("streams"));
    if (doc.isObject() && streams.isArray()) {
        return streams.toArray().toVariantList();
    }
    return {};
}
