#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Everything that shapes the simulated provider. The catalogue is a pure function of these
// values, so two simulators with the same configuration answer byte for byte the same (the
// guide follows the clock unless `guideStart` pins it).
struct ProviderSimConfig {
    int liveCount = 60;
    int movieCount = 40;
    int seriesCount = 20;

    std::string username = "user";
    std::string password = "pass";
    // What the account check reports for the right credentials.
    std::string accountStatus = "Active";
    std::string expDate = "1924992000"; // text, as providers send it; empty sends null
    std::string maxConnections = "1";

    // Programme guide: days ahead of `guideStart` (one past day is always included) and how
    // many live channels carry one; `guideStart` = 0 means today's midnight UTC.
    int guideDays = 2;
    int guideChannelLimit = 2000;
    std::int64_t guideStart = 0;
    // The account's whole guide (xmltv.php): whole days back from today and ahead of it, as
    // panels keep them for their archive channels.
    int accountGuideDaysBack = 7;
    int accountGuideDaysAhead = 3;

    // TMDb keys the search and video calls accept; empty accepts none.
    std::vector<std::string> tmdbApiKeys = {"0123456789abcdef0123456789abcdef"};

    // Media served for every stream address; empty answers a short placeholder body.
    std::string mediaFile{};
    // Without a media file: the size of what film and episode addresses serve (filler in MPEG-TS
    // packets, with byte ranges, as fast as the line allows). 0 keeps the short placeholder.
    std::size_t filmBytes = 0;

    // What an attacker would send: the first live category and channels carry markup, text
    // that reorders itself, a Latin-1 byte and a NUL in their names, and logos that are an
    // endless image (give "/images/endless" the huge fault), a local file and a data: image.
    bool hostile = false;
};
