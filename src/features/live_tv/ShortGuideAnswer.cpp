/*
 * Converts the JSON body of a short guide answer into records, one per item and in the order
 * received. Each object goes through guideEntry, which copies its ids and times and decodes its
 * title and description. Text that does not pass as Base64 of readable UTF-8 is kept as it was
 * sent, apart from trimming.
 */
#include "features/live_tv/ShortGuideAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

// A missing or null field gives an empty string; a number becomes its text, so 42 reads as "42".
QString jsonText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull()) {
        return {};
    }
    return v.toVariant().toString();
}

// Keeps the JSON type of the first key, so a numeric timestamp stays a number. When that key is
// missing or null, the text of the fallback key stands in, and the caller may get a string
// instead.
QVariant jsonValueOr(const QJsonObject& o, const QString& key, const QString& fallbackKey) {
    const QJsonValue v = o.value(key);
    if (!v.isUndefined() && !v.isNull()) {
        return v.toVariant();
    }
    return jsonText(o, fallbackKey);
}

Record guideEntry(const QJsonObject& o) {
    Record entry;
    // The ids are copied only when present, so an entry without one lacks the key, while the
    // fields below are set in every entry.
    for (const char* key : {"id", "epg_id"}) {
        if (o.contains(QLatin1String(key))) {
            entry.insert(QString::fromLatin1(key), o.value(QLatin1String(key)).toVariant());
        }
    }
    entry.insert(QStringLiteral("title"),
                 ShortGuideAnswer::decodeText(jsonText(o, QStringLiteral("title"))));
    entry.insert(QStringLiteral("description"),
                 ShortGuideAnswer::decodeText(jsonText(o, QStringLiteral("description"))));
    entry.insert(QStringLiteral("start"), jsonText(o, QStringLiteral("start")));
    entry.insert(QStringLiteral("end"), jsonText(o, QStringLiteral("end")));
    entry.insert(QStringLiteral("start_timestamp"),
                 jsonValueOr(o, QStringLiteral("start_timestamp"), QStringLiteral("start")));
    entry.insert(QStringLiteral("stop_timestamp"),
                 jsonValueOr(o, QStringLiteral("stop_timestamp"), QStringLiteral("end")));
    return entry;
}

} // namespace

RecordList ShortGuideAnswer::listings(const QByteArray& body) {
    // A body that is not valid JSON, or has no such array, ends up as an empty array here and so
    // as an empty list, not an error.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonArray items = doc.object().value(QStringLiteral("epg_listings")).toArray();
    RecordList out;
    out.reserve(items.size());
    for (const QJsonValue& item : items) {
        // A provider that sends bare values still meant a programme each: keep them, titled with
        // their text, rather than hide part of the guide.
        out.append(item.isObject()
                       ? guideEntry(item.toObject())
                       : Record{{QStringLiteral("title"), item.toVariant().toString()}});
    }
    return out;
}

// "TmV3cw==" becomes "News". The plain title "News" is also valid Base64, but decodes to the bytes
// 35 ED AC, which are malformed UTF-8, so it is returned unchanged.
QString ShortGuideAnswer::decodeText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    for (const QChar c : trimmed) {
        // Base64 is pure ASCII, so any other character proves plain text; it also must not reach
        // toLatin1, which cannot hold every character.
        if (c.unicode() > 127) {
            return trimmed;
        }
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return trimmed;
    }
    // A plain title that happens to be valid Base64 decodes to malformed UTF-8: show it as sent.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString result = utf8.decode(*decoded);
    if (utf8.hasError() || result.isEmpty()) {
        return trimmed;
    }
    for (const QChar c : result) {
        const char16_t u = c.unicode();
        // Control characters other than line feed (10) and carriage return (13) mean the decoded
        // bytes were not text. A tab counts as one of them.
        if (u <= 31 && u != 10 && u != 13) {
            return trimmed;
        }
    }
    return result;
}
