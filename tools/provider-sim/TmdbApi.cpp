/*
 * Answers movie and TV searches and video lookups without storing any results. A search turns the
 * query text into a numeric id by hashing, and a later videos request derives its whole answer
 * from the id in its path, so the two calls agree with no shared state. The API key is checked
 * before the path is looked at.
 */
#include "TmdbApi.h"

#include "JsonWriter.h"
#include "SimCatalogue.h"

#include <algorithm>
#include <regex>

TmdbApi::TmdbApi(std::vector<std::string> apiKeys) : m_apiKeys(std::move(apiKeys)) {}

// Mixes each byte into a 64-bit hash by xor and multiply, where unsigned overflow simply wraps.
// The remainder plus 1000 keeps ids between 1000 and 900999: a remainder of 25 gives 1025. Equal
// text gives the same id for movie and tv alike, and two texts may collide.
std::int64_t TmdbApi::resultId(const std::string& query) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : query) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the ids between platforms.
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return static_cast<std::int64_t>(h % 900000) + 1000;
}

SimAnswer TmdbApi::handle(const std::string& path,
                          const std::map<std::string, std::string>& query) const {
    const auto key = query.find("api_key");
    // A missing key and an unknown one get the same 401, even on a path that would otherwise be a
    // 404.
    if (key == query.end() ||
        std::find(m_apiKeys.begin(), m_apiKeys.end(), key->second) == m_apiKeys.end()) {
        return SimAnswer::json(R"({"status_code":7,"status_message":"Invalid API key: You must )"
                               R"(be granted a valid key.","success":false})",
                               401);
    }
    // Static, so each pattern is compiled once, on the first call that gets past the key check.
    static const std::regex search(R"(^/3/search/(movie|tv)$)");
    static const std::regex videos(R"(^/3/(movie|tv)/(\d+)/videos$)");
    std::smatch m;
    std::string out;
    JsonWriter w(out);
    if (std::regex_match(path, m, search)) {
        const auto q = query.find("query");
        const std::string text = q == query.end() ? std::string() : q->second;
        w.beginObject().key("page").num(1).key("results").beginArray();
        int total = 0;
        // An empty or missing query also yields an empty list, and total stays 0 to match it.
        if (!text.empty() && text.find("nomatch") == std::string::npos) {
            const bool tv = m[1] == "tv";
            w.beginObject().key("id").num(resultId(text));
            // TV results carry "name" and "first_air_date" where movies carry "title" and
            // "release_date".
            w.key(tv ? "name" : "title").str(text);
            w.key(tv ? "first_air_date" : "release_date").str("2019-05-17");
            w.key("overview").str("About " + text + ".").key("vote_average").real(7.4);
            w.endObject();
            total = 1;
        }
        w.endArray().key("total_pages").num(1).key("total_results").num(total).endObject();
        return SimAnswer::json(out);
    }
    if (std::regex_match(path, m, videos)) {
        const std::int64_t id = std::stoll(m[2]);
        w.beginObject().key("id").num(id).key("results").beginArray();
        // Id 1020 gets an empty list, while 1021 gets three videos, its clip seeded with 3063 and
        // its trailer with 1021.
        if (id % 10 != 0) {
            // The trailer is not the first video: readers must pick it out.
            w.beginObject().key("site").str("Vimeo").key("type").str("Featurette");
            w.key("key").str("98765432").key("name").str("Behind the scenes").endObject();
            w.beginObject().key("site").str("YouTube").key("type").str("Clip");
            w.key("key").str(SimCatalogue::videoId(id * 3)).key("name").str("Clip").endObject();
            w.beginObject().key("site").str("YouTube").key("type").str("Trailer");
            w.key("key").str(SimCatalogue::videoId(id)).key("name").str("Official Trailer");
            w.endObject();
        }
        w.endArray().endObject();
        return SimAnswer::json(out);
    }
    return SimAnswer::json(
        R"({"status_code":34,"status_message":"The resource you requested could not be found.","success":false})",
        404);
}
