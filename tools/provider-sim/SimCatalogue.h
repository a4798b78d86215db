#pragma once

#include "ProviderSimConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The simulated provider's catalogue: live channels, movies and series with their categories,
// generated from their index alone. Nothing is stored per entry; the large JSON lists are
// rendered on first request and kept, so a 100 000-movie list is served from memory.
class SimCatalogue {
public:
    enum class Kind { Live, Movie, Series };

    explicit SimCatalogue(const ProviderSimConfig& config);

    // Address prefix of logos and covers; set once the server knows its port, before serving.
    void setBaseUrl(const std::string& baseUrl);
    [[nodiscard]] const std::string& baseUrl() const { return m_baseUrl; }

    [[nodiscard]] int count(Kind kind) const;
    [[nodiscard]] int categoryCount(Kind kind) const;
    [[nodiscard]] std::string categoryId(Kind kind, int category) const;
    [[nodiscard]] std::string categoryName(Kind kind, int category) const;
    // Category index of entry `index`, or -1 for the odd entry whose category the provider
    // forgot to list.
    [[nodiscard]] int categoryOf(Kind kind, int index) const;

    [[nodiscard]] std::int64_t liveStreamId(int index) const { return index + 1; }
    [[nodiscard]] std::int64_t movieStreamId(int index) const {
        return m_config.liveCount + index + 1;
    }
    [[nodiscard]] std::int64_t seriesId(int index) const { return index + 1; }
    [[nodiscard]] std::optional<int> liveIndex(std::int64_t streamId) const;
    [[nodiscard]] std::optional<int> movieIndex(std::int64_t streamId) const;
    [[nodiscard]] std::optional<int> seriesIndex(std::int64_t seriesId) const;

    [[nodiscard]] std::string liveName(int index) const;
    [[nodiscard]] std::string movieName(int index) const;
    [[nodiscard]] std::string seriesName(int index) const;
    // Guide id of a live channel; empty for the channels that have none.
    [[nodiscard]] std::string epgChannelId(int index) const;
    // The extension a movie is served with ("" when the provider sends null).
    [[nodiscard]] std::string movieExtension(int index) const;
    [[nodiscard]] std::string logoUrl(Kind kind, int index) const;
    // An 11-character video id derived from `seed`, shaped like the trailer ids providers store.
    [[nodiscard]] static std::string videoId(std::int64_t seed);

    // player_api.php answers. Lists honour an optional category id ("" for all).
    [[nodiscard]] std::shared_ptr<const std::string> categoriesJson(Kind kind) const;
    [[nodiscard]] std::shared_ptr<const std::string> streamsJson(Kind kind,
                                                                 const std::string& category) const;
    [[nodiscard]] std::string seriesInfoJson(const std::string& seriesId) const;
    [[nodiscard]] std::string vodInfoJson(const std::string& vodId) const;

private:
    void renderEntry(Kind kind, int index, std::string& out) const;
    void renderLive(int index, std::string& out) const;
    void renderMovie(int index, std::string& out) const;
    void renderSeries(int index, std::string& out) const;
    [[nodiscard]] std::string renderList(Kind kind, int category) const;

    ProviderSimConfig m_config;
    std::string m_baseUrl = "http://127.0.0.1";
    mutable std::mutex m_cacheMutex;
    mutable std::map<std::pair<int, int>, std::shared_ptr<const std::string>> m_cache;
};
