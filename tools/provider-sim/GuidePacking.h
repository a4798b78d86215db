#pragma once

#include <string>
#include <string_view>

// The packings guide sites use besides gzip (xz for the largest guides, now and then bzip2 or a
// zip), written by libarchive so the app's reader meets real files.
class GuidePacking {
public:
    [[nodiscard]] static std::string xz(std::string_view data);
    [[nodiscard]] static std::string bzip2(std::string_view data);
    // A zip holding `name` with `data`, after a small text file, as guide sites ship them.
    [[nodiscard]] static std::string zip(std::string_view name, std::string_view data);
};
