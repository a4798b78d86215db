#pragma once

#include "core/utils/Record.h"

#include <QString>
#include <QtGlobal>

// One programme of the custom guide as handed to callers. Instants are seconds since the Unix
// epoch in UTC; the guide itself stores a more compact form and builds these on lookup.
struct CustomEpgProgram {
    QString title;
    QString description;
    qint64 start = 0;
    qint64 stop = 0;

    // The guide entry shown by the live TV screen, with both the texts and the timestamps moved
    // by `shiftSeconds` so that time labels and progress bars agree with each other.
    [[nodiscard]] Record toMap(qint64 shiftSeconds) const;

    // "YYYY-MM-DD hh:mm:ss" of a UTC instant given in seconds since the epoch.
    [[nodiscard]] static QString formatIso(qint64 secondsSinceEpoch);
};
