#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// How home shows a provider account's `exp_date`: the text after the playlist's name and whether
// the account has run out.
namespace playlistexpiry {

// Empty when there is nothing to show.
[[nodiscard]] QString text(const QVariant& expDate, const QDateTime& now);
[[nodiscard]] bool isExpired(const QVariant& expDate, const QDateTime& now);

} // namespace playlistexpiry
