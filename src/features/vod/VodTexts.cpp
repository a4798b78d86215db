/*
 * Turns the loosely typed values a provider sends into short display texts, where an empty string
 * means there is nothing to show. Running times pass through one chain: a usable count of seconds
 * comes first, then a clock text, then a bare number of minutes, and the first two are rounded to
 * minutes before formatting. The functions keep no state between calls apart from their compiled
 * patterns.
 */
#include "features/vod/VodTexts.h"

#include "core/utils/Record.h"

#include <QRegularExpression>
#include <QStringList>

namespace vodtexts {

namespace {

QString minutesText(qint64 minutes) {
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" min");
    }
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    QString out = QString::number(hours) + QStringLiteral(" h");
    if (rest > 0) {
        out += QLatin1Char(' ') + QString::number(rest) + QStringLiteral(" min");
    }
    return out;
}

// Whole minutes, rounded to the nearest (a 44:40 episode reads as 45 min), at least one.
QString fromSeconds(qint64 seconds) {
    // 44:40 is 2680 s, and (2680 + 30) / 60 gives 45. For 10 s the division gives 0, which the
    // lower bound lifts to 1.
    return minutesText(std::max<qint64>(1, (seconds + 30) / 60));
}

} // namespace

QString seasonCount(qsizetype count) {
    if (count <= 0) {
        return {};
    }
    return QString::number(count) + (count == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
}

QString runningTime(const QVariant& seconds, const QVariant& text) {
    if (!record::isNull(seconds)) {
        bool ok = false;
        const double value = seconds.toString().trimmed().toDouble(&ok);
        // The range is checked before the cast to an integer. Zero, negative, NaN or huge values
        // fall through to the text instead.
        if (ok && value >= 1 && value < 1e7) {
            return fromSeconds(static_cast<qint64>(value));
        }
    }
    const QString written = record::toText(text).trimmed();
    if (written.isEmpty()) {
        return {};
    }
    // Two parts mean minutes and seconds, three mean hours first: "45:00" is 2700 s, "1:30:00" is
    // 5400 s.
    static const QRegularExpression clock(QStringLiteral(R"(^(\d{1,3}):(\d{1,2})(?::(\d{1,2}))?$)"));
    if (const auto m = clock.match(written); m.hasMatch()) {
        const bool withHours = m.capturedLength(3) > 0;
        const qint64 a = m.captured(1).toLongLong();
        const qint64 b = m.captured(2).toLongLong();
        const qint64 total = withHours ? a * 3600 + b * 60 + m.captured(3).toLongLong()
                                       : a * 60 + b;
        return total > 0 ? fromSeconds(total) : QString();
    }
    bool ok = false;
    const qint64 minutes = written.toLongLong(&ok);
    if (ok) {
        return minutes > 0 ? minutesText(minutes) : QString();
    }
    return written;
}

QString rating(const QVariant& value) {
    const QString text = record::toText(value).trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Written as !(number > 0.0) so that NaN is refused too.
    if (!ok || !(number > 0.0) || number > 100.0) {
        return {};
    }
    return text;
}

QString yearOf(const QVariant& date) {
    // The word boundaries keep four digits inside a longer number, such as "120195", from passing
    // as a year.
    static const QRegularExpression year(QStringLiteral(R"(\b((?:19|20)\d\d)\b)"));
    const auto m = year.match(record::toText(date));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace vodtexts
