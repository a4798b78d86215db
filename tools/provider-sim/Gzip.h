#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// gzip framing (RFC 1952) over zlib, for guide files and compressed answers.
class Gzip {
public:
    [[nodiscard]] static std::string compress(std::string_view data);
    // Empty on malformed input.
    [[nodiscard]] static std::string decompress(std::string_view data);
    // A gzip file of `count` zero bytes, made without holding them (a guide that unpacks past
    // any bound).
    [[nodiscard]] static std::string zeros(std::size_t count);
};
