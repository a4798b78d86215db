#include "core/network/XtreamAddress.h"

#include <QUrlQuery>

namespace {

void chopTrailingSlashes(QString& s) {
    while (s.endsWith(QLatin1Char('/'))) {
        s.chop(1);
    }
}

QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString queryValue(const QUrlQuery& query, const QString& name, const QString& alternative) {
    const QString first = query.queryItemValue(name, QUrl::FullyDecoded);
    return first.isEmpty() ? query.queryItemValue(alternative, QUrl::FullyDecoded) : first;
}

} // namespace

QString XtreamAddress::cleanBaseUrl(const QString& address) {
    QString s = address.trimmed();
    chopTrailingSlashes(s);
    if (!s.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !s.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        s.prepend(QLatin1String("http://"));
    }
    if (s.endsWith(QLatin1String("/player_api.php"), Qt::CaseInsensitive)) {
        s.chop(15);
    }
    chopTrailingSlashes(s);
    return s;
}

QUrl XtreamAddress::accountCheckUrl(const QString& baseUrl, const QString& username,
                                    const QString& password) {
    return QUrl(baseUrl + QStringLiteral("/player_api.php?username=") +
                    encoded(username.trimmed()) + QStringLiteral("&password=") +
                    encoded(password.trimmed()),
                QUrl::TolerantMode);
}

QUrl XtreamAddress::actionUrl(const QString& baseUrl, const QString& username,
                              const QString& password, const QString& action) {
    return QUrl(accountCheckUrl(baseUrl, username, password).toString(QUrl::FullyEncoded) +
                    QStringLiteral("&action=") + encoded(action),
                QUrl::TolerantMode);
}

std::optional<XtreamAddress::LinkAccount> XtreamAddress::accountFromLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QUrlQuery query(url);
    const QString username = queryValue(query, QStringLiteral("username"), QStringLiteral("user"));
    const QString password = queryValue(query, QStringLiteral("password"), QStringLiteral("pass"));
    if (username.isEmpty() || password.isEmpty()) {
        return std::nullopt;
    }
    QString base = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1) {
        base += QLatin1Char(':') + QString::number(url.port());
    }
    return LinkAccount{base, username, password};
}
