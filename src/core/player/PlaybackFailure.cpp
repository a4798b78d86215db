/*
 * Sorts engine log lines and HTTP statuses into a small set of failure kinds and names them for
 * the log. A line is tried against an HTTP status first, then against fixed phrases, and the first
 * match wins. A line without a match gives nothing rather than `Unplayable`, so ordinary log
 * output is not taken for a failure.
 */
#include "core/player/PlaybackFailure.h"

#include <QRegularExpression>

std::optional<PlaybackFailure> PlaybackFailure::fromEngineLog(QStringView line) {
    static const QRegularExpression http(QStringLiteral(R"(HTTP error (\d{3}))"));
    // The status comes first because it says more than the phrases: "HTTP error 503" yields a
    // server error with its number, whatever else the line contains.
    if (const QRegularExpressionMatch m = http.match(line); m.hasMatch()) {
        return ofHttpStatus(m.captured(1).toInt());
    }
    const auto has = [line](const char* words) {
        return line.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    if (has("Connection refused")) {
        return PlaybackFailure{Kind::Refused};
    }
    if (has("timed out")) {
        return PlaybackFailure{Kind::TimedOut};
    }
    if (has("Failed to resolve hostname") || has("Network is unreachable") ||
        has("No route to host") || has("Name or service not known") ||
        has("Temporary failure in name resolution")) {
        return PlaybackFailure{Kind::NoNetwork};
    }
    return std::nullopt;
}

PlaybackFailure PlaybackFailure::ofHttpStatus(int status) {
    if (status == 404 || status == 410) {
        return {Kind::NotFound, status};
    }
    // The upper bound matters: 503 is a server error, but a provider code such as 884 must fall
    // through to `Denied`.
    if (status >= 500 && status < 600) {
        return {Kind::ServerError, status};
    }
    // 401, 403, 451 and the providers' own codes (884 and the like) all keep the stream from us.
    return {Kind::Denied, status};
}

QString PlaybackFailure::describe() const {
    switch (kind) {
    case Kind::Refused:
        return QStringLiteral("refused");
    case Kind::Denied:
    case Kind::NotFound:
    case Kind::ServerError:
        return QStringLiteral("HTTP %1").arg(httpStatus);
    case Kind::TimedOut:
        return QStringLiteral("timed out");
    case Kind::NoNetwork:
        return QStringLiteral("no network");
    // Shares the ending below the switch, which also gives a value outside the enum a text.
    case Kind::Unplayable:
        break;
    }
    return QStringLiteral("not playable");
}
