#pragma once

#include <QString>
#include <QUrl>

// The Xtream Codes address layout: catalogue requests and stream addresses. User name and
// password are percent-encoded wherever they are inserted, so that a password holding "&", "#",
// "/" or "?" reaches the provider as itself instead of reshaping the request; providers decode
// them. These addresses carry credentials: log only HttpClient::redactedAddress of them.
class XtreamAddress {
public:
    enum class Kind { Live, Movie, Series };

    XtreamAddress(QString baseUrl, const QString& username, const QString& password);

    [[nodiscard]] const QString& baseUrl() const { return m_base; }

    // base/player_api.php?username=..&password=..[&action=..]
    [[nodiscard]] QUrl api(const QString& action = {}) const;

    // live: base/user/pass/id; movie: base/movie/user/pass/id.ext; series: base/series/user/pass/id
    [[nodiscard]] QString stream(Kind kind, const QString& id, const QString& extension = {}) const;

    [[nodiscard]] static QString encode(const QString& value);

private:
    QString m_base;
    QString m_user;
    QString m_pass;
};
