/*
 * Derives the tile labels from a record by trying its fields first and the text of its title
 * second. The label methods wrap the optional results and turn "none" into an empty string, so
 * callers that must tell the two apart use the optional forms.
 */
#include "features/vod/MovieMetaHelper.h"

#include <QRegularExpression>

namespace {

// The value as a positive number, when its text parses as one.
std::optional<double> positiveNumber(const QVariant& value) {
    if (record::isNull(value)) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    // Written as a negation so that NaN, which parses as a number, is refused along with zero and
    // negatives.
    if (!ok || !(number > 0.0)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

QString MovieMetaHelper::titleOf(const Record& record) {
    const QVariant name = record.value(QStringLiteral("name"));
    if (!record::isNull(name)) {
        return name.toString();
    }
    return record::textOf(record, QStringLiteral("title"));
}

std::optional<QString> MovieMetaHelper::statedRating(const Record& record) {
    // A "rating" of 0 counts as not given: with a "vote_average" of 7.84 the result is "7.8".
    for (const char* key : {"rating", "vote_average"}) {
        if (const auto number = positiveNumber(record.value(QString::fromLatin1(key)))) {
            return QString::number(*number, 'f', 1);
        }
    }
    // Takes one digit, a point and one digit, so a year such as "(1995)" is not read as a rating.
    // Just one of the two groups is filled, depending on the brackets.
    static const QRegularExpression written(QStringLiteral(R"(\[(\d\.\d)\]|\((\d\.\d)\))"));
    const QRegularExpressionMatch match = written.match(titleOf(record));
    if (match.hasMatch()) {
        return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    }
    return std::nullopt;
}

std::optional<QualityBadgeInfo> MovieMetaHelper::statedQuality(const Record& record) {
    const QString t = titleOf(record).toUpper();
    const auto has = [&t](const char* part) { return t.contains(QLatin1String(part)); };
    // The order matters: "UHD" and "FHD" both contain "HD", so the plain "HD" test has to come
    // last.
    if (has("4K") || has("UHD") || has("2160") || has("REMUX")) {
        return QualityBadgeInfo::uhd();
    }
    if (has("FHD") || has("1080")) {
        return QualityBadgeInfo::fhd();
    }
    if (has("HD") || has("720")) {
        return QualityBadgeInfo::hd();
    }
    return std::nullopt;
}

QString MovieMetaHelper::ratingLabel(const Record& record) {
    return statedRating(record).value_or(QString());
}

QString MovieMetaHelper::qualityLabel(const Record& record) {
    const auto stated = statedQuality(record);
    return stated ? stated->label : QString();
}
