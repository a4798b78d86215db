#pragma once

#include <memory>
#include <string>

// Small playlists and guides in the shapes real providers send and the generated catalogue
// does not: commas inside quoted attributes, empty groups, addresses with container names inside
// their path, CR-only and UTF-16 files, per-channel request headers and guide ids, guides
// without stops, with single-quoted attributes, named zones, character references, CDATA,
// comments, several display names and titles, programmes crossing midnight, and other
// encodings. Served under /shapes/ (see ProviderSim); each is fixed, so tests can name what
// they expect.
class ShapeSamples {
public:
    ShapeSamples() = delete;

    // The body served for `path` ("/shapes/playlist.m3u", ...), or null when there is none.
    // `base` is the simulator's address, for stream addresses inside the playlists.
    [[nodiscard]] static std::shared_ptr<const std::string> find(const std::string& path,
                                                                 const std::string& base);
};
