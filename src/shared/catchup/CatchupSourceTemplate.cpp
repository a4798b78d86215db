/*
 * Builds replay addresses from the catch-up kind and source a channel record carries. of() reads
 * and normalises the two fields, address() turns the kind into a pattern that may hold
 * placeholders, and expand() fills those with the programme's times. The "xc" kind skips the
 * pattern and goes to CatchupArchiveAddress::build. An empty address tells
 * CatchupArchiveAddress::forProgramme to try its other layouts.
 */
#include "shared/catchup/CatchupSourceTemplate.h"

#include "core/database/CatalogueColumns.h"
#include "shared/catchup/CatchupArchiveAddress.h"

#include <QRegularExpression>

namespace {

// "Y-m-d H:M:S" with the instant's UTC fields.
QString formatUtc(const QString& format, const QDateTime& when) {
    const QDateTime utc = when.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    QString out;
    out.reserve(format.size() * 2);
    // Each of the six letters is replaced wherever it stands and other characters are copied, so
    // "Y-m-d:H-M" at 09:05 UTC on 8 March 2025 gives "2025-03-08:09-05". Case matters: m is the
    // month, M the minute.
    for (const QChar c : format) {
        switch (c.unicode()) {
        case 'Y':
            out += QString::number(d.year());
            break;
        case 'm':
            out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            break;
        case 'd':
            out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            break;
        case 'H':
            out += QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            break;
        case 'M':
            out += QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            break;
        case 'S':
            out += QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The live address with `suffix` ("?a=1" or "a=1") added to its query.
QString withQuery(const QString& liveUrl, QString suffix) {
    // The suffix loses its own leading mark because the right one depends on the live address:
    // "?a=1" is joined with "&" when a query is already there, with "?" when not.
    if (suffix.startsWith(QLatin1Char('?')) || suffix.startsWith(QLatin1Char('&'))) {
        suffix.remove(0, 1);
    }
    if (liveUrl.endsWith(QLatin1Char('?')) || liveUrl.endsWith(QLatin1Char('&'))) {
        return liveUrl + suffix;
    }
    return liveUrl + (liveUrl.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           suffix;
}

// Flussonic-style servers keep the archive next to the live playlist.
QString flussonicAddress(const QString& liveUrl) {
    // The query is set aside because both patterns below are anchored at the end of the path; it
    // is put back after the new file name. So /video.m3u8?t=1 becomes
    // /video-{utc}-{duration}.m3u8?t=1, with the placeholders left for expand().
    const QString base = liveUrl.section(QLatin1Char('?'), 0, 0);
    const QString query = liveUrl.mid(base.size());
    static const QRegularExpression hls(QStringLiteral("/(index|video|mono)\\.m3u8$"));
    if (const auto m = hls.match(base); m.hasMatch()) {
        return base.left(m.capturedStart()) + QLatin1Char('/') + m.captured(1) +
               QStringLiteral("-{utc}-{duration}.m3u8") + query;
    }
    static const QRegularExpression ts(QStringLiteral("/mpegts$"));
    if (const auto m = ts.match(base); m.hasMatch()) {
        return base.left(m.capturedStart()) + QStringLiteral("/timeshift_abs-{utc}.ts") + query;
    }
    return {};
}

// A whole address (scheme and host), judged by its form: a template's placeholders are not valid
// in an address until they are replaced.
bool isAbsolute(const QString& text) {
    static const QRegularExpression absolute(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^/?#\\s]+"));
    return absolute.match(text).hasMatch();
}

} // namespace

std::optional<CatchupSourceTemplate> CatchupSourceTemplate::of(const Record& channel) {
    const QString kind = record::textOf(channel, columns::kCatchup).trimmed().toLower();
    const QString source = record::textOf(channel, columns::kCatchupSource).trimmed();
    // Either field alone is enough to make a template; only a channel with neither has none.
    if (kind.isEmpty() && source.isEmpty()) {
        return std::nullopt;
    }
    // A source without a kind says by its form what it is.
    if (kind.isEmpty()) {
        return CatchupSourceTemplate(
            isAbsolute(source) ? QStringLiteral("default") : QStringLiteral("append"), source);
    }
    return CatchupSourceTemplate(kind, source);
}

QString CatchupSourceTemplate::address(const QString& liveUrl, const QDateTime& start,
                                       const QDateTime& end, const QDateTime& now) const {
    QString pattern;
    // The kind was trimmed and lower-cased by of(), so these comparisons can be exact as long as
    // templates come from there.
    if (m_kind == QLatin1String("append")) {
        if (m_source.startsWith(QLatin1Char('?')) || m_source.startsWith(QLatin1Char('&'))) {
            pattern = withQuery(liveUrl, m_source);
        } else if (!m_source.isEmpty()) {
            // A source that continues the path rather than the query.
            pattern = liveUrl + m_source;
        }
    } else if (m_kind == QLatin1String("shift") || m_kind == QLatin1String("timeshift")) {
        pattern = withQuery(liveUrl, QStringLiteral("utc={utc}&lutc={lutc}"));
    } else if (m_kind.startsWith(QLatin1String("flussonic")) || m_kind == QLatin1String("fs")) {
        // A source given by the channel wins over the address derived from the live one. The
        // derived address is empty when the live path has neither known ending.
        pattern = m_source.isEmpty() ? flussonicAddress(liveUrl) : m_source;
    } else if (m_kind == QLatin1String("xc")) {
        // Whole minutes, rounded down but at least one: 3630 seconds give 60, and 20 seconds give
        // 1 rather than 0. The result is returned at once, since build writes the times itself and
        // leaves no placeholders.
        const int minutes = static_cast<int>(std::max<qint64>(1, start.secsTo(end) / 60));
        return CatchupArchiveAddress::build(liveUrl, start, minutes);
    } else {
        // "default" and kinds we do not know: the source is the whole address when it is one.
        if (isAbsolute(m_source)) {
            pattern = m_source;
        } else if (!m_source.isEmpty()) {
            // A source that is not a whole address is taken as query parameters for the live one.
            pattern = withQuery(liveUrl, m_source);
        }
    }
    // Reached for example with kind "append" and no source. The empty answer lets the caller fall
    // back to another layout.
    if (pattern.isEmpty()) {
        return {};
    }
    return expand(pattern, start, end, now);
}

QString CatchupSourceTemplate::expand(const QString& text, const QDateTime& start,
                                      const QDateTime& end, const QDateTime& now) {
    const qint64 startSecs = start.toSecsSinceEpoch();
    const qint64 endSecs = end.toSecsSinceEpoch();
    const qint64 nowSecs = now.toSecsSinceEpoch();
    // An end before the start counts as zero length, so no negative duration is written.
    const qint64 duration = std::max<qint64>(0, endSecs - startSecs);

    // {name} or ${name}, with an optional ":argument".
    static const QRegularExpression placeholder(
        QStringLiteral("\\$?\\{([A-Za-z]+)(?::([^}]*))?\\}"));
    QString out;
    out.reserve(text.size() + 32);
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const QString argument = m.captured(2);
        // The start is -1 only when the colon part is absent, which tells {utc} from {utc:}; the
        // captured text is empty for both. The first gives epoch seconds, the second an empty
        // format and so no text.
        const bool hasArgument = m.capturedStart(2) >= 0;
        QString value;
        bool known = true;
        // For 19:00 UTC on 8 March 2025, {utc} gives 1741460400 and {utc:Y-m-d} gives 2025-03-08.
        auto instant = [&](const QDateTime& when, qint64 secs) {
            return hasArgument ? formatUtc(argument, when) : QString::number(secs);
        };
        if (name == QLatin1String("utc") || name == QLatin1String("start") ||
            name == QLatin1String("utcstart")) {
            value = instant(start, startSecs);
        } else if (name == QLatin1String("utcend") || name == QLatin1String("end")) {
            value = instant(end, endSecs);
        } else if (name == QLatin1String("lutc") || name == QLatin1String("now") ||
                   name == QLatin1String("timestamp")) {
            value = instant(now, nowSecs);
        } else if (name == QLatin1String("duration")) {
            // The argument is a divisor in seconds: for a 90-minute programme {duration} gives
            // 5400 and {duration:60} gives 90. Text that is not a number converts to 0 and is
            // raised to 1, which prevents a division by zero.
            const qint64 divisor = hasArgument ? std::max<qint64>(1, argument.toLongLong()) : 1;
            value = QString::number(duration / divisor);
        } else if (name == QLatin1String("offset")) {
            const qint64 divisor = hasArgument ? std::max<qint64>(1, argument.toLongLong()) : 1;
            // Seconds from the start until now, held at zero for a start still to come. Two hours
            // after the start, {offset:60} gives 120.
            value = QString::number(std::max<qint64>(0, nowSecs - startSecs) / divisor);
        } else if (name.size() == 1 && QStringLiteral("YmdHMS").contains(name.at(0))) {
            // A lone letter such as {Y} or {H} is a field of the start in UTC; the end and the
            // current time have no such short form.
            value = formatUtc(name, start);
        } else {
            known = false;
        }
        out += QStringView(text).mid(last, m.capturedStart() - last);
        // An unknown name is written back as it stood, braces included, so text that only looks
        // like a placeholder survives.
        out += known ? value : m.captured(0);
        last = m.capturedEnd();
    }
    // The rest after the last match; without a match, last is still 0 and the whole text is
    // copied.
    out += QStringView(text).mid(last);
    return out;
}
