#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The Xtream Codes address layout: catalogue requests and stream addresses. User name and
// password are percent-encoded wherever they are inserted, so that a password holding "&", "#",
// "/" or "?" reaches the provider as itself instead of reshaping the request; providers decode
// them. These addresses carry credentials: log only HttpClient::redactedAddress of them.
class XtreamAddress {
public:
    enum class Kind { Live, Movie, Series };

    // An account as a playlist link carries it (get.php?username=..&password=..): the server
    // address it is reached at, user name and password, the latter two decoded.
    struct LinkAccount {
        QString baseUrl;
        QString username;
        QString password;

        friend bool operator==(const LinkAccount&, const LinkAccount&) = default;
    };

    XtreamAddress(QString baseUrl, const QString& username, const QString& password);

    [[nodiscard]] const QString& baseUrl() const { return m_base; }

    // base/player_api.php?username=..&password=..[&action=..]
    [[nodiscard]] QUrl api(const QString& action = {}) const;
    // The same with further query items after the action, each value percent-encoded.
    [[nodiscard]] QUrl api(const QString& action,
                           const QList<std::pair<QString, QString>>& items) const;

    // The account's whole programme guide: base/xmltv.php?username=..&password=..
    [[nodiscard]] QUrl xmltv() const;

    // live: base/user/pass/id; movie: base/movie/user/pass/id.ext; series: base/series/user/pass/id
    [[nodiscard]] QString stream(Kind kind, const QString& id, const QString& extension = {}) const;
    // A past stretch of a live channel from the account's archive:
    // base/timeshift/user/pass/minutes/start/id.ts, `start` in the archive's own layout
    // (2025-03-08:19-00, the server's local time).
    [[nodiscard]] QString timeshift(const QString& id, int minutes, const QString& start) const;

    [[nodiscard]] static QString encode(const QString& value);

    // A server address as typed, reduced to the base the API paths go under: a scheme (http://
    // when none is given), no trailing "/" and no "/player_api.php".
    [[nodiscard]] static QString cleanBaseUrl(const QString& address);

    // The account in a link's query (user name under "username" or "user", password under
    // "password" or "pass"), at the link's scheme://host[:port]; none when either is missing.
    [[nodiscard]] static std::optional<LinkAccount> accountInLink(const QString& link);

private:
    QString m_base;
    QString m_user;
    QString m_pass;
};
