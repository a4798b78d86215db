/*
 * Chooses the address a past programme is replayed from, going from the most specific source to
 * the most general. forProgramme asks the channel's own template first, then the Xtream account,
 * and last build, which rewrites the live address or adds query parameters to it. An empty string
 * from the template or from the timeshift rewrite means that layout does not apply and the next
 * one is tried. CatchupSourceTemplate calls build as well, so build must not consult the template
 * in turn.
 */
#include "shared/catchup/CatchupArchiveAddress.h"

#include "shared/catchup/CatchupSourceTemplate.h"

#include <QStringList>
#include <QUrl>

namespace {

constexpr int kDefaultDurationMinutes = 60;

// The timeshift twin of an Xtream Codes live address, or nothing when the address does not
// have that layout.
QString timeshiftAddress(const QString& liveUrl, const QString& start, int minutes) {
    if (!liveUrl.contains(QLatin1String("/live/"))) {
        return {};
    }
    const QUrl url(liveUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        return {};
    }
    // Segments stay as the provider wrote them (a password may carry escapes).
    const QStringList segments =
        url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Four segments are needed: live, user, password and id. With 60 minutes, /live/u/p/42.m3u8
    // becomes /timeshift/u/p/60/2025-03-08:19-00/42.ts.
    if (segments.size() < 4) {
        return {};
    }
    QString host = url.host(QUrl::FullyEncoded);
    // QUrl returns an IPv6 host without its brackets; they are put back so that its colons are not
    // read as the start of a port.
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    QString streamId = segments.at(3);
    streamId.remove(QLatin1String(".ts")).remove(QLatin1String(".m3u8"));
    QString address = url.scheme() + QLatin1String("://") + host;
    // port() is -1 when the address names no port, and then none is written.
    if (url.port() >= 0) {
        address += QLatin1Char(':') + QString::number(url.port());
    }
    address += QLatin1String("/timeshift/") + segments.at(1) + QLatin1Char('/') + segments.at(2) +
               QLatin1Char('/') + QString::number(minutes) + QLatin1Char('/') + start +
               QLatin1Char('/') + streamId + QLatin1String(".ts");
    return address;
}

// The live address with the start and the duration added to its query. An address that already
// carries a query (a token, a user name) keeps it: the new parameters follow with "&".
QString queryAddress(const QString& liveUrl, const QString& start, int minutes) {
    QString separator = QStringLiteral("?");
    if (liveUrl.endsWith(QLatin1Char('?')) || liveUrl.endsWith(QLatin1Char('&'))) {
        separator.clear();
    } else if (liveUrl.contains(QLatin1Char('?'))) {
        separator = QStringLiteral("&");
    }
    // The duration goes out in seconds here, unlike the minutes of the timeshift path: 60 becomes
    // 3600. The product is computed in 64 bits so a large minute count cannot overflow.
    return liveUrl + separator + QLatin1String("start=") + start + QLatin1String("&duration=") +
           QString::number(qint64(minutes) * 60);
}

} // namespace

// The instant is converted to this machine's time zone first, so a start held in UTC and the same
// start held in local time give the same text.
QString CatchupArchiveAddress::startText(const QDateTime& start) {
    return start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd:HH-mm"));
}

std::optional<XtreamAddress> CatchupArchiveAddress::accountOf(const Record& playlist) {
    const QString type = record::textOf(playlist, QStringLiteral("type"));
    const QString server = record::textOf(playlist, QStringLiteral("url")).trimmed();
    const QString user = record::textOf(playlist, QStringLiteral("username"));
    const QString pass = record::textOf(playlist, QStringLiteral("password"));
    // The password is not tested, so an account with an empty one still counts.
    if (type.compare(QLatin1String("xtream"), Qt::CaseInsensitive) != 0 || server.isEmpty() ||
        user.isEmpty()) {
        return std::nullopt;
    }
    QString base = server;
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return XtreamAddress(base, user, pass);
}

QString CatchupArchiveAddress::forProgramme(const Record& channel, const Record& programme,
                                            const QDateTime& now,
                                            const std::optional<XtreamAddress>& account) {
    const QString liveUrl = record::textOf(channel, QStringLiteral("stream_url"));
    const int minutes = static_cast<int>(
        record::intOf(programme, QStringLiteral("duration_min"), kDefaultDurationMinutes));
    const QDateTime start = programme.value(QStringLiteral("start_time")).toDateTime();
    if (const auto source = CatchupSourceTemplate::of(channel)) {
        const QString address =
            source->address(liveUrl, start, start.addSecs(qint64(minutes) * 60), now);
        if (!address.isEmpty()) {
            return address;
        }
    }
    if (account) {
        // The stream id is the live address's last segment (an extension, if any, dropped).
        QString id = QUrl(liveUrl).path().section(QLatin1Char('/'), -1);
        id = id.section(QLatin1Char('.'), 0, 0);
        // The id is empty when the path is empty or ends in a slash; the live address itself then
        // decides the layout below.
        if (!id.isEmpty()) {
            return account->timeshift(id, minutes, startText(start));
        }
    }
    return build(liveUrl, start, minutes);
}

QString CatchupArchiveAddress::build(const QString& liveUrl, const QDateTime& start,
                                     int durationMinutes) {
    const QString when = startText(start);
    const QString timeshift = timeshiftAddress(liveUrl, when, durationMinutes);
    if (!timeshift.isEmpty()) {
        return timeshift;
    }
    return queryAddress(liveUrl, when, durationMinutes);
}
