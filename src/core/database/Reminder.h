#pragma once

#include <QString>
#include <QtGlobal>

// A reminder as the store keeps it: the programme by title and times (seconds since the epoch,
// as the guide showed them) and the channel by its row and by what finds it again after the
// catalogue is imported anew (its name and guide id), never by its stream address.
struct Reminder {
    qint64 id = 0;
    qint64 playlistId = 0;
    qint64 channelId = 0;
    QString channelName;
    QString tvgId;
    QString title;
    qint64 start = 0;
    qint64 stop = 0;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};
