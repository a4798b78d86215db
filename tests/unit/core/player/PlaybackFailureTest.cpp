/*
 * Checks how single log lines of the engine are turned into a reason for a failed stream. HTTP
 * errors are sorted by status and keep their number, connection errors are told apart by their
 * wording, and a line without a reason gives nothing.
 */
#include "core/player/PlaybackFailure.h"

#include <gtest/gtest.h>

namespace {

using Kind = PlaybackFailure::Kind;

// Lines as the engine logs them for each way a stream fails; lines that say nothing of a failure
// give nothing, so they never replace a reason already known.
TEST(PlaybackFailure, TheEnginesLogLinesSayWhy) {
    // Statuses 404 and 410 both count as NotFound, while 401, 403 and the non-standard 884 count
    // as Denied. A reconnect notice is enough for TimedOut, since it carries the cause. The
    // general "Failed to open" line names no cause and gives nothing.
    const struct {
        const char* line;
        std::optional<PlaybackFailure> failure;
    } table[] = {
        {"http: HTTP error 404 Not Found", PlaybackFailure{Kind::NotFound, 404}},
        {"http: HTTP error 410 Gone", PlaybackFailure{Kind::NotFound, 410}},
        {"http: HTTP error 403 Forbidden", PlaybackFailure{Kind::Denied, 403}},
        {"http: HTTP error 884 Unknown", PlaybackFailure{Kind::Denied, 884}},
        {"http: HTTP error 401 Unauthorized", PlaybackFailure{Kind::Denied, 401}},
        {"http: HTTP error 503 Service Unavailable", PlaybackFailure{Kind::ServerError, 503}},
        {"tcp: Connection to tcp://127.0.0.1:9 failed: Connection refused",
         PlaybackFailure{Kind::Refused}},
        {"http: Will reconnect at 0 in 1 second(s), error=Connection timed out.",
         PlaybackFailure{Kind::TimedOut}},
        {"tcp: Failed to resolve hostname nonexistent.invalid: Name or service not known",
         PlaybackFailure{Kind::NoNetwork}},
        {"tcp: Connection to tcp://10.0.0.1:80 failed: Network is unreachable",
         PlaybackFailure{Kind::NoNetwork}},
        {"Failed to open http://127.0.0.1:36585/…", std::nullopt},
        {"Failed to recognize file format.", std::nullopt},
    };
    for (const auto& row : table) {
        // Decoded as UTF-8 because one of the lines contains an ellipsis character.
        EXPECT_EQ(PlaybackFailure::fromEngineLog(QString::fromUtf8(row.line)), row.failure)
            << row.line;
    }
}

} // namespace
