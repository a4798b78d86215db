#pragma once

#include "core/utils/Record.h"

#include <QLatin1String>
#include <QString>

// What the player is given to replay a programme of a live channel.
class CatchupReplay {
public:
    // The player's arguments: the programme's archive `address`, the channel's live address and
    // logo, and the request headers the channel's playlist entry names.
    [[nodiscard]] static Record playerArguments(const Record& channel, const Record& programme,
                                                const QString& address);
    // How `address` was made, for the log (archive addresses carry credentials, so the log names
    // the layout and the host only): "channel template", "timeshift" or "query".
    [[nodiscard]] static QLatin1String layoutOf(const Record& channel, const QString& address);
};
