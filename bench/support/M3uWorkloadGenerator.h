#pragma once

#include <QString>

// Writes the reference M3U playlist: the same bytes for the same entry count, shaped like the
// large provider playlists seen in the wild (CRLF, ~300 categories, #EXTGRP and #EXTVLCOPT
// lines, commas inside names, UTF-8 names, live, movie and series addresses).
class M3uWorkloadGenerator {
public:
    // Path of the playlist with `entries` entries in the bench data folder, written on first use.
    // Empty when it cannot be written.
    [[nodiscard]] static QString ensure(int entries = 200000);

    // Writes the playlist to `path`; false when the file cannot be written.
    static bool write(const QString& path, int entries);

    // How many categories the generated playlist uses.
    static constexpr int kGroups = 300;
};
