#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <optional>

// A row as it travels through the app: column or field name -> value. Integers stay qint64, text
// stays QString, an absent value is an invalid QVariant. These helpers are the one place where the
// recurring reading rules live, so screens and services never re-implement them.
using Record = QVariantMap;
using RecordList = QList<Record>;

namespace record {

// True when the value is absent or null.
[[nodiscard]] inline bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// True when the value is stored as a whole number of any width (not a flag, not a fraction).
[[nodiscard]] inline bool holdsInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The value when it is an integer, else its text parsed as an integer, else `fallback`.
[[nodiscard]] inline qint64 toInt(const QVariant& v, qint64 fallback = 0) {
    if (isNull(v)) {
        return fallback;
    }
    if (holdsInteger(v)) {
        return v.toLongLong();
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        // Past what 64 bits hold (or NaN) the cast is undefined; such a number is no integer.
        const double d = v.toDouble();
        constexpr double kWholeLimit = 9.0e18;
        return std::abs(d) < kWholeLimit ? static_cast<qint64>(d) : fallback;
    }
    default:
        break;
    }
    bool ok = false;
    const qint64 parsed = v.toString().trimmed().toLongLong(&ok);
    return ok ? parsed : fallback;
}

// The field read as an integer by the rule above.
[[nodiscard]] inline qint64 intOf(const Record& r, const QString& key, qint64 fallback = 0) {
    return toInt(r.value(key), fallback);
}

// The value as text ("null" and absent give `fallback`); numbers are written in decimal.
[[nodiscard]] inline QString toText(const QVariant& v, const QString& fallback = {}) {
    if (isNull(v)) {
        return fallback;
    }
    return v.toString();
}

[[nodiscard]] inline QString textOf(const Record& r, const QString& key,
                                    const QString& fallback = {}) {
    return toText(r.value(key), fallback);
}

// Text that is absent, null or only blanks reads as `fallback`.
[[nodiscard]] inline QString nonBlankTextOf(const Record& r, const QString& key,
                                            const QString& fallback = {}) {
    const QString t = textOf(r, key);
    return t.trimmed().isEmpty() ? fallback : t;
}

// An id: an integer, or text holding one; anything else (flags, fractions, blanks) is no id.
[[nodiscard]] inline std::optional<qint64> optionalId(const QVariant& v) {
    if (isNull(v)) {
        return std::nullopt;
    }
    if (holdsInteger(v)) {
        return v.toLongLong();
    }
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const qint64 value = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The value as text, or nothing when it is absent or null.
[[nodiscard]] inline std::optional<QString> optionalText(const QVariant& v) {
    if (isNull(v)) {
        return std::nullopt;
    }
    return v.toString();
}

// A 0/1 column (is_favorite, is_hidden …) read as a flag: 1, true or "1" are set, anything
// else is not.
[[nodiscard]] inline bool flagOf(const Record& r, const QString& key) {
    return intOf(r, key) == 1;
}

// The picture of a channel or title: the first of logo_url, stream_icon and logo that holds an
// address. Blanks and the text "null" (which some providers send) count as none.
[[nodiscard]] inline QString logoOf(const Record& r) {
    for (const char* key : {"logo_url", "stream_icon", "logo"}) {
        const QString t = textOf(r, QLatin1String(key)).trimmed();
        if (!t.isEmpty() && t.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0) {
            return t;
        }
    }
    return {};
}

} // namespace record
