#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What an Xtream Codes server answered to the account check (player_api.php without an action).
// The body may be anything; read it on a worker thread.
struct XtreamAccountAnswer {
    bool rejected = false; // the body mentions 401/403
    bool hasUserInfo = false;
    bool refused = false; // auth is the number 0, or a blocking status
    QString status;       // empty when absent
    std::optional<QString> expDate;

    [[nodiscard]] static XtreamAccountAnswer read(const QByteArray& body);

    // A provider refuses an account with auth given as the number 0, or with the status
    // "Banned", "Disabled" or "Expired".
    [[nodiscard]] static bool isRefused(const QJsonObject& userInfo);
};
