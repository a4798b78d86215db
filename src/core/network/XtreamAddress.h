#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The address rules of an Xtream Codes server, kept in one place for everything that talks to
// one (import, refresh, account status).
class XtreamAddress {
public:
    // An account carried by an ordinary playlist link ("...?username=u&password=p").
    struct LinkAccount {
        // scheme://host, with ":port" when the link writes one.
        QString baseUrl;
        QString username;
        QString password;
    };

    // The server address as typed, reduced to scheme://host[:port][/path] with no trailing "/"
    // or "/player_api.php"; "http://" is assumed when no scheme is written.
    [[nodiscard]] static QString cleanBaseUrl(const QString& address);

    // The account check: base + "/player_api.php?username=...&password=...". Characters that
    // would end a query value early (&, #, +, %, blanks, ...) are percent-encoded, so every
    // password reaches the server as typed.
    [[nodiscard]] static QUrl accountCheckUrl(const QString& baseUrl, const QString& username,
                                              const QString& password);
    // The account check plus "&action=" + action.
    [[nodiscard]] static QUrl actionUrl(const QString& baseUrl, const QString& username,
                                        const QString& password, const QString& action);

    // The account of a link whose query names a user (`username`, else `user`) and a password
    // (`password`, else `pass`), both non-empty, on an address with a host; none otherwise.
    [[nodiscard]] static std::optional<LinkAccount> accountFromLink(const QString& link);
};
