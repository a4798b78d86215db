#pragma once

#include "SimAnswer.h"

#include <map>
#include <string>
#include <vector>

// The two TMDb v3 calls trailers need: search (movie or tv) and the videos of a result, behind
// an API key check. Any query finds one result unless it contains "nomatch"; a result whose id
// ends in 0 has no videos.
class TmdbApi {
public:
    explicit TmdbApi(std::vector<std::string> apiKeys);

    // `path` starts with "/3/".
    [[nodiscard]] SimAnswer handle(const std::string& path,
                                   const std::map<std::string, std::string>& query) const;

    [[nodiscard]] static std::int64_t resultId(const std::string& query);

private:
    std::vector<std::string> m_apiKeys;
};
