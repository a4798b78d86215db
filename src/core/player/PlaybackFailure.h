#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Why a stream could not be played, as far as the engine's own report tells: the connection was
// refused, the provider answered with an HTTP error, nothing came in time, or the provider's
// address could not be reached at all. Anything else is `Unplayable`.
struct PlaybackFailure {
    enum class Kind { Unplayable, Refused, Denied, NotFound, ServerError, TimedOut, NoNetwork };

    Kind kind = Kind::Unplayable;
    // The provider's answer for Denied, NotFound and ServerError; 0 otherwise.
    int httpStatus = 0;

    // What one line of the engine's log ("ffmpeg: http: HTTP error 404 Not Found") says about a
    // failure; nothing for a line that says nothing about one.
    [[nodiscard]] static std::optional<PlaybackFailure> fromEngineLog(QStringView line);
    // The failure of an HTTP status (4xx, 5xx).
    [[nodiscard]] static PlaybackFailure ofHttpStatus(int status);
    // A short word for the log: "refused", "HTTP 404", "timed out", ...
    [[nodiscard]] QString describe() const;

    friend bool operator==(const PlaybackFailure&, const PlaybackFailure&) = default;
};
