/*
 * Keeps a parsed stream list in memory and converts it to database rows a range at a time, so a
 * large catalogue need not exist as rows all at once. parse checks the answer and collects handles
 * to the entries that have an id; size counts these, and rows reads the remaining fields when
 * asked. The rules given to parse stay with the list and decide the kind, addresses, group names
 * and playlist of every row. The handles point into the stored document, so both live together in
 * Document.
 */
#include "features/playlist/presentation/XtreamStreamList.h"

#include "features/playlist/presentation/XtreamJson.h"

#include <simdjson.h>

#include <algorithm>
#include <utility>
#include <vector>

using xtreamjson::fieldText;

// Only the parsed document is kept: the parser's copy of the answer and its index of it go with
// the parser, once read.
struct XtreamStreamList::Document {
    // Must live as long as the entries, and must not be parsed into again while they are in use:
    // the handles do not own the data they refer to.
    simdjson::dom::document document;
    // Handles into the document: the entries with an id.
    std::vector<simdjson::dom::object> entries;
};

XtreamStreamList::XtreamStreamList(Rules rules)
    : m_rules(std::move(rules)), m_document(std::make_unique<Document>()) {}

// Defaulted here rather than where the class is declared, because destroying m_document needs the
// full definition of Document above.
XtreamStreamList::~XtreamStreamList() = default;

// Returns null when the body is empty, is not valid JSON or holds no list. A valid list whose
// entries all lack ids gives a list of size 0 instead.
std::shared_ptr<const XtreamStreamList> XtreamStreamList::parse(const QByteArray& body,
                                                                Rules rules) {
    std::shared_ptr<XtreamStreamList> list(new XtreamStreamList(std::move(rules)));
    // rows picks its id field by the same rule; the two choices have to stay in step.
    const std::string_view idField = list->m_rules.kind == Kind::Series ? "series_id" : "stream_id";
    auto& entries = list->m_document->entries;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::dom::array items;
    if (body.isEmpty() ||
        xtreamjson::parseWhole(parser, list->m_document->document, body).get(root) !=
            simdjson::SUCCESS ||
        !xtreamjson::listOf(root, items)) {
        return nullptr;
    }
    xtreamjson::forEachObject(items, [&](const simdjson::dom::object& entry) {
        std::optional<QString> id = fieldText(entry, idField);
        if (!id) {
            id = fieldText(entry, "id");
        }
        // This filter is what allows rows to use the id without checking it. Positions therefore
        // count the kept entries, not the items of the answer: if the second of three items has no
        // id, the third is at position 1.
        if (id && !id->isEmpty()) {
            entries.push_back(entry);
        }
    });
    return list;
}

qsizetype XtreamStreamList::size() const {
    return static_cast<qsizetype>(m_document->entries.size());
}

// Converts the half-open range from start to end. Nothing is cached, so asking for the same range
// again reads the document again.
RecordList XtreamStreamList::rows(qsizetype start, qsizetype end) const {
    const Kind kind = m_rules.kind;
    const XtreamAddress& address = m_rules.address;
    const QHash<QString, QString>& categoryNames = m_rules.categoryNames;
    const qint64 playlistId = m_rules.playlistId;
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
    // Bounds outside the list are cut off rather than refused. With 10 entries, 8 to 20 gives the
    // last two rows, -3 to 2 gives the first two, and a start at or past the end gives none.
    end = std::min(end, size());
    rows.reserve(std::max<qsizetype>(0, end - start));
    for (qsizetype i = std::max<qsizetype>(0, start); i < end; ++i) {
        const simdjson::dom::object& entry = m_document->entries[static_cast<size_t>(i)];
        std::optional<QString> id = fieldText(entry, idField);
        if (!id) {
            // Same fallback as in parse, so an id is certain to be found here and is dereferenced
            // below without a test.
            id = fieldText(entry, "id");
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
            if (!logo || logo->isEmpty()) {
                logo = fieldText(entry, "stream_icon");
            }
        } else {
            logo = fieldText(entry, "stream_icon");
        }
        QString group = defaultGroup;
        if (const std::optional<QString> category = fieldText(entry, "category_id")) {
            // The lookup falls back to the default group when the entry names a category that the
            // map does not hold.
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
            // Absent or non-numeric text becomes 0 and ends as a null field below. A duration of
            // "3" is stored as "3", but only if tv_archive reads as "1" or "true".
            const qint64 archiveDays =
                fieldText(entry, "tv_archive_duration").value_or(QString()).trimmed().toLongLong();
            const bool hasArchive = archive && (archive->trimmed() == QLatin1String("1") ||
                                                archive->trimmed() == QLatin1String("true"));
            row.insert(archiveDaysKey, hasArchive && archiveDays > 0
                                           ? QVariant(QString::number(archiveDays))
                                           : QVariant());
        }
        row.insert(playlistKey, playlistId);
        row.insert(nameKey, fieldText(entry, "name").value_or(unknown));
        row.insert(urlKey, url);
        // An absent logo is stored as null so that the row still has the field; an empty
        // stream_icon stays an empty string.
        row.insert(logoKey, logo ? QVariant(*logo) : QVariant());
        row.insert(groupKey, group);
        row.insert(typeKey, type);
        rows.append(std::move(row));
    }
    return rows;
}
