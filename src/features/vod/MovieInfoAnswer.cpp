/*
 * Turns the JSON body of a film-information answer into a flat record. Each field is looked up
 * under the names providers use for it, cleaned to text and stored only if something is left, so
 * callers can treat a missing key as "not stated".
 */
#include "features/vod/MovieInfoAnswer.h"

#include "core/utils/JsonText.h"
#include "features/vod/VodTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Returns the first value that is not blank after trimming, so the order of keys is their
// priority: a "plot" of spaces gives way to "description".
QString firstText(const QJsonObject& info, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QString text = jsontext::scalar(info.value(QLatin1String(key))).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

// "backdrop_path" comes as a list of addresses, one address, or an empty list.
QString backdropOf(const QJsonValue& value) {
    // In a list the first entry that is not blank wins; an empty list gives empty text, which
    // put() then drops.
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) {
            const QString text = jsontext::scalar(v).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
        return {};
    }
    return jsontext::scalar(value).trimmed();
}

} // namespace

std::optional<Record> MovieInfoAnswer::read(const QByteArray& body) {
    // A body that fails to parse gives a null document, so it ends at the same test as JSON that
    // is not an object.
    const QJsonDocument doc = QJsonDocument::fromJson(body.trimmed());
    if (!doc.isObject()) {
        return std::nullopt;
    }
    const QJsonValue infoValue = doc.object().value(QStringLiteral("info"));
    if (!infoValue.isObject()) {
        return std::nullopt;
    }
    const QJsonObject info = infoValue.toObject();
    Record out;
    // Skips empty values, so a key in the record means there is text. An "info" object with no
    // usable field therefore gives an empty record, not none.
    const auto put = [&out](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            out.insert(QString::fromLatin1(key), value);
        }
    };
    put("plot", firstText(info, {"plot", "description"}));
    put("cast", firstText(info, {"cast", "actors"}));
    put("director", firstText(info, {"director"}));
    put("genre", firstText(info, {"genre"}));
    put("running_time",
        vodtexts::runningTime(info.value(QStringLiteral("duration_secs")).toVariant(),
                              info.value(QStringLiteral("duration")).toVariant()));
    put("year", vodtexts::yearOf(firstText(info, {"releasedate", "release_date", "year"})));
    put("rating", vodtexts::rating(jsontext::scalar(info.value(QStringLiteral("rating")))));
    put("backdrop", backdropOf(info.value(QStringLiteral("backdrop_path"))));
    put("poster", firstText(info, {"cover_big", "movie_image"}));
    put("trailer", firstText(info, {"youtube_trailer", "trailer"}));
    return out;
}
