#pragma once

#include <string>
#include <string_view>

// gzip framing (RFC 1952) over zlib, for guide files and compressed answers.
class Gzip {
public:
    [[nodiscard]] static std::string compress(std::string_view data);
    // Empty on malformed input.
    [[nodiscard]] static std::string decompress(std::string_view data);
};
