/*
 * Builds request and stream addresses by joining text around one stored account, and does the
 * reverse for a playlist link. Credentials are encoded once, on construction, and every builder
 * inserts them as they are. The base is joined to paths that bring their own leading slash, so it
 * should end without one; cleanBaseUrl produces that form from typed input.
 */
#include "core/network/XtreamAddress.h"

#include <QUrlQuery>

// m_user and m_pass hold the encoded text. Encoding them again in a builder would turn "%26" into
// "%2526".
XtreamAddress::XtreamAddress(QString baseUrl, const QString& username, const QString& password)
    : m_base(std::move(baseUrl)), m_user(encode(username)), m_pass(encode(password)) {}

QString XtreamAddress::cleanBaseUrl(const QString& address) {
    QString out = address.trimmed();
    while (out.endsWith(QLatin1Char('/'))) {
        out.chop(1);
    }
    if (!out.startsWith(QLatin1String("http://")) && !out.startsWith(QLatin1String("https://"))) {
        out.prepend(QStringLiteral("http://"));
    }
    static const QLatin1String api("/player_api.php");
    if (out.endsWith(api, Qt::CaseInsensitive)) {
        out.chop(api.size());
    }
    while (out.endsWith(QLatin1Char('/'))) {
        out.chop(1);
    }
    return out;
}

QString XtreamAddress::encode(const QString& value) {
    // Percent-encoding yields ASCII only, so Latin-1 loses nothing: "a&b" becomes "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl XtreamAddress::xmltv() const {
    return QUrl(m_base + QStringLiteral("/xmltv.php?username=") + m_user +
                QStringLiteral("&password=") + m_pass);
}

QUrl XtreamAddress::api(const QString& action) const {
    return api(action, {});
}

QUrl XtreamAddress::api(const QString& action,
                        const QList<std::pair<QString, QString>>& items) const {
    QString text = m_base + QStringLiteral("/player_api.php?username=") + m_user +
                   QStringLiteral("&password=") + m_pass;
    if (!action.isEmpty()) {
        text += QStringLiteral("&action=") + action;
    }
    // Keys and the action go in unencoded, so they must already be fit for a query.
    for (const auto& [key, value] : items) {
        text += QLatin1Char('&') + key + QLatin1Char('=') + encode(value);
    }
    return QUrl(text);
}

QString XtreamAddress::stream(Kind kind, const QString& id, const QString& extension) const {
    const QString credentials = m_user + QLatin1Char('/') + m_pass + QLatin1Char('/');
    // Only a movie address uses the extension; id and extension are inserted without encoding.
    switch (kind) {
    case Kind::Movie:
        return m_base + QStringLiteral("/movie/") + credentials + id + QLatin1Char('.') + extension;
    case Kind::Series:
        return m_base + QStringLiteral("/series/") + credentials + id;
    case Kind::Live:
        break;
    }
    return m_base + QLatin1Char('/') + credentials + id;
}

QString XtreamAddress::timeshift(const QString& id, int minutes, const QString& start) const {
    return m_base + QStringLiteral("/timeshift/") + m_user + QLatin1Char('/') + m_pass +
           QLatin1Char('/') + QString::number(minutes) + QLatin1Char('/') + start +
           QLatin1Char('/') + id + QStringLiteral(".ts");
}

std::optional<XtreamAddress::LinkAccount> XtreamAddress::accountInLink(const QString& link) {
    const QUrl url(link.trimmed());
    // A link without a scheme, such as "host/get.php", parses as a bare path with no host and is
    // turned away here.
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QUrlQuery query(url);
    // The short name is tried when the long one is absent and also when it is present but empty.
    auto param = [&query](const QString& name, const QString& shortName) {
        const QString value = query.queryItemValue(name, QUrl::FullyDecoded);
        return value.isEmpty() ? query.queryItemValue(shortName, QUrl::FullyDecoded) : value;
    };
    const QString user = param(QStringLiteral("username"), QStringLiteral("user"));
    const QString pass = param(QStringLiteral("password"), QStringLiteral("pass"));
    if (user.isEmpty() || pass.isEmpty()) {
        return std::nullopt;
    }
    // The rest of the link (get.php and its query) is no part of the server address.
    QString base = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1) {
        base += QLatin1Char(':') + QString::number(url.port());
    }
    return LinkAccount{base, user, pass};
}
