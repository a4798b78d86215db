/*
 * Reads the times of guide entries and turns them into a display range and a share of the running
 * time. progress() tries the numeric timestamps through timestampOf() first, then falls back to
 * the start and end texts, which go through parseDateTime() just as in timeRange(). A time that
 * does not read comes back as an empty optional, and each caller picks its own fallback.
 */
#include "core/utils/EpgFormat.h"

#include "core/utils/Record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A timestamp is a whole number: an integer, a number without a fraction (JSON numbers arrive as
// doubles) or text holding an integer; a fraction is not a timestamp.
std::optional<qint64> timestampOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Doubles hold whole numbers exactly up to 2^53, just above this limit, so the cast loses
        // nothing; 1735689600.5 is refused by the trunc test.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9.0e15) {
            return static_cast<qint64>(d);
        }
        return std::nullopt;
    }
    if (record::isNull(v) || v.typeId() == QMetaType::Bool) {
        return std::nullopt;
    }
    // The smallest qint64 marks text that does not parse, because 0 is itself a valid timestamp.
    constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    const qint64 n = record::toInt(v, kNone);
    return n == kNone ? std::nullopt : std::optional<qint64>(n);
}

} // namespace

namespace EpgFormat {

std::optional<QDateTime> parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    // These forms carry no zone, so they read as local time; "20250101200000" matches the last
    // one.
    for (const auto* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyyMMddHHmmss"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid()) {
            return dt;
        }
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        dt = QDateTime::fromString(t, Qt::ISODate);
    }
    if (dt.isValid()) {
        // A time with a zone is shifted to local time: "2025-01-01T20:00:00Z" becomes 22:00 at
        // UTC+2.
        return dt.toLocalTime();
    }
    return std::nullopt;
}

QString timeRange(const QString& start, const QString& end) {
    if (start.isEmpty()) {
        return {};
    }
    const auto s = parseDateTime(start);
    const auto e = parseDateTime(end);
    if (!s || !e) {
        return start;
    }
    return s->toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
           e->toString(QStringLiteral("HH:mm"));
}

double progress(const QVariant& entryValue, const QDateTime& now) {
    const QVariantMap entry = entryValue.toMap();
    const auto startTs = timestampOf(entry.value(QStringLiteral("start_timestamp")));
    const auto stopTs = timestampOf(entry.value(QStringLiteral("stop_timestamp")));
    // Equal or reversed timestamps fall through to the texts, which also keeps the division below
    // from dividing by zero.
    if (startTs && stopTs && *startTs < *stopTs) {
        const qint64 nowS = now.toSecsSinceEpoch();
        if (nowS < *startTs) {
            return 0.0;
        }
        if (nowS > *stopTs) {
            return 1.0;
        }
        // With start 1000, stop 4600 and now 1900 this is 900 / 3600 = 0.25.
        return double(nowS - *startTs) / double(*stopTs - *startTs);
    }
    const auto s = parseDateTime(record::textOf(entry, QStringLiteral("start")));
    const auto e = parseDateTime(record::textOf(entry, QStringLiteral("end")));
    if (s && e && *e > *s) {
        if (now < *s) {
            return 0.0;
        }
        if (now > *e) {
            return 1.0;
        }
        const double elapsed = double(s->secsTo(now));
        const double length = double(s->secsTo(*e));
        return std::clamp(elapsed / length, 0.0, 1.0);
    }
    return kUnknownProgress;
}

QVariantMap normalizeProgram(const QVariant& entry) {
    if (entry.typeId() == QMetaType::QVariantMap) {
        return entry.toMap();
    }
    if (entry.typeId() == QMetaType::QVariantHash) {
        QVariantMap out;
        const QVariantHash hash = entry.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            out.insert(it.key(), it.value());
        }
        return out;
    }
    // An empty conversion result carries no fields, so such a value goes on to become a title
    // instead.
    if (entry.canConvert<QVariantMap>() && !entry.toMap().isEmpty()) {
        return entry.toMap();
    }
    return {{QStringLiteral("title"), entry.toString()}};
}

} // namespace EpgFormat
