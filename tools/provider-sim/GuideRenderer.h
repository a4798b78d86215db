#pragma once

#include "ProviderSimConfig.h"
#include "SimCatalogue.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The programme schedule of the simulated live channels, served as an XMLTV file (plain and
// gzip) and as the short guide of player_api.php. Both come from the same schedule, so a
// programme in the file is the programme the short guide names.
class GuideRenderer {
public:
    struct Programme {
        std::int64_t start = 0; // Unix seconds
        std::int64_t stop = 0;
        std::string title;
        std::string description;
    };

    GuideRenderer(const ProviderSimConfig& config, const SimCatalogue& catalogue);

    // First instant of the schedule (one day before the configured start) and its end.
    [[nodiscard]] std::int64_t scheduleBegin() const;
    [[nodiscard]] std::int64_t scheduleEnd() const;
    [[nodiscard]] std::vector<Programme> programmes(int channelIndex, std::int64_t from,
                                                    std::int64_t to) const;
    // The stretch the account's whole guide (xmltv.php) covers: from midnight the configured
    // days back to the end of the configured days ahead.
    [[nodiscard]] std::int64_t accountGuideBegin() const;
    [[nodiscard]] std::int64_t accountGuideEnd() const;
    // Number of live channels the guide file covers.
    [[nodiscard]] int guideChannelCount() const;

    [[nodiscard]] std::shared_ptr<const std::string> xmltv() const;
    [[nodiscard]] std::shared_ptr<const std::string> xmltvGzip() const;
    // The account's whole guide, one piece at a time so that a large catalogue's guide is never
    // held at once: piece 0 is the head (every channel), then each channel's programmes, then
    // the tail.
    [[nodiscard]] std::size_t accountXmltvPieceCount() const;
    [[nodiscard]] std::string accountXmltvPiece(std::size_t piece) const;
    [[nodiscard]] std::string accountXmltv() const;
    // The short guide of a stream id (as sent by the app), from `now` on, at most `limit`.
    [[nodiscard]] std::string shortEpgJson(const std::string& streamId, int limit,
                                           std::int64_t now) const;

    [[nodiscard]] static std::string xmltvTime(std::int64_t t);
    [[nodiscard]] static std::string sqlTime(std::int64_t t); // YYYY-MM-DD hh:mm:ss UTC
    [[nodiscard]] static std::string base64(const std::string& text);

private:
    [[nodiscard]] std::string renderXmltv() const;
    [[nodiscard]] std::string xmltvHead() const;
    void appendProgrammes(std::string& out, int channel, std::int64_t from, std::int64_t to) const;
    // Where the programme slots are counted from: the earliest instant either guide shows.
    [[nodiscard]] std::int64_t timelineBegin() const;

    ProviderSimConfig m_config;
    const SimCatalogue& m_catalogue;
    std::int64_t m_anchor = 0;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const std::string> m_xml;
    mutable std::shared_ptr<const std::string> m_gzip;
};
