#pragma once

#include "ProviderSimConfig.h"
#include "SimCatalogue.h"

#include <memory>
#include <mutex>
#include <string>

// The catalogue as an extended M3U playlist with CRLF line ends, the way panels export it:
// live, movie and series addresses, groups, logos, guide ids, and the usual irregularities
// (entries without a group, empty guide ids, player options between an entry and its address).
class PlaylistRenderer {
public:
    PlaylistRenderer(const ProviderSimConfig& config, const SimCatalogue& catalogue);

    [[nodiscard]] std::shared_ptr<const std::string> m3u() const;
    [[nodiscard]] int entryCount() const;

private:
    [[nodiscard]] std::string render() const;

    ProviderSimConfig m_config;
    const SimCatalogue& m_catalogue;
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const std::string> m_m3u;
};
