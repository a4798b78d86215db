#pragma once

#include <string>

// Generates a short media file with ffmpeg for the stream addresses to serve: a test picture,
// two tone tracks tagged "eng" and "fre", one "eng" text subtitle track, Matroska, a key frame
// every second so players can seek. Nothing binary is kept in the repository.
class TestMedia {
public:
    // Writes `path` (replacing it); false when ffmpeg is missing or fails.
    static bool generate(const std::string& path, int seconds = 5);
};
