#pragma once

#include <QString>

// What the playlist list shows for a provider account status: the text, whether it counts as
// expired, and its look (the view maps the kind to a colour and an icon).
struct AccountStatusChip {
    enum class Kind {
        None,      // no chip
        Unlimited, // green, infinity icon
        Expired,   // red, warning icon
        Expiry,    // gold, clock icon
    };

    Kind kind = Kind::None;
    QString text;
    bool expired = false;

    [[nodiscard]] bool visible() const { return kind != Kind::None; }
};
