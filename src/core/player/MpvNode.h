#pragma once

#include <mpv/client.h>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace mpvnode {

// The engine's structured value as plain Qt values (maps, lists, text, numbers, flags).
[[nodiscard]] QVariant toVariant(const mpv_node* node);

} // namespace mpvnode

namespace playerlog {

// `text` with every address cut down to its scheme and host: stream addresses carry accounts.
[[nodiscard]] QString redactAddresses(const QString& text);
// The host of an address, for log lines.
[[nodiscard]] QString hostOf(const QString& url);

} // namespace playerlog
