#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What an Xtream Codes server answered to the account check (player_api.php without an action).
// The body may be anything; read it on a worker thread.
struct XtreamAccountAnswer {
    bool rejected = false;   // the body mentions 401/403
    bool unreadable = false; // not a JSON object: a web page, a body cut short
    bool hasUserInfo = false;
    bool refused = false; // auth is the number 0, or a blocking status
    QString status;       // empty when absent
    std::optional<QString> expDate;

    [[nodiscard]] static XtreamAccountAnswer read(const QByteArray& body);

    // A provider refuses an account with auth given as the number 0, or with the status
    // "Banned", "Disabled" or "Expired".
    [[nodiscard]] static bool isRefused(const QJsonObject& userInfo);

    // Why a refused account cannot be imported: the blocking status when there is one; an
    // account refused by `auth` alone while its status reads "Active" is not authorised, which
    // is what the user has to take up with the provider.
    [[nodiscard]] QString refusalReason() const;
};
