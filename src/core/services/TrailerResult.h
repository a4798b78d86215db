#pragma once

#include <QString>

// A trailer ready to play: the address the player opens (a direct video stream, or the video's
// watch page when no stream could be read) and the title it was found under.
struct TrailerResult {
    QString url;
    QString title;

    friend bool operator==(const TrailerResult&, const TrailerResult&) = default;
};
