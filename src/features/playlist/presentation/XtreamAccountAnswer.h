#pragma once

#include <QByteArray>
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
};
