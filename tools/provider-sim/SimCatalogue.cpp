/*
 * Makes up the provider's catalogue from arithmetic: names, ids, categories, logos and the
 * deliberate irregularities follow from an entry's index and the configuration, and no entry is
 * stored. Rendering appends JSON text through JsonWriter, with remainder tests choosing which
 * entries deviate. streamsJson() keeps each finished list until setBaseUrl() changes the address
 * embedded in it, while category lists and detail answers are rendered on each call. Indexes start
 * at 0 and ids at 1, so a request's id has to pass through parseId() and an index function before
 * anything is looked up.
 */
#include "SimCatalogue.h"

#include "JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace {

// This list and the two below are indexed with a literal 8: an added entry would stay unused, and
// a removed one would be read past the end.
constexpr std::array kCountries = {"UK", "US", "FR", "DE", "AR", "ES", "IT", "TR"};
constexpr std::array kLiveGroups = {"News", "Sports",        "Kids",      "Music",
                                    "Docs", "Entertainment", "Religious", "Movies 24/7"};
constexpr std::array kMovieGenres = {"Action", "Comedy",    "Drama",   "Horror",
                                     "Sci-Fi", "Animation", "Romance", "Thriller"};
constexpr std::array kAdjectives = {"Silent",  "Broken",  "Golden", "Hidden",   "Last",
                                    "Dark",    "Crimson", "Frozen", "Distant",  "Wild",
                                    "Lost",    "Iron",    "Secret", "Electric", "Quiet",
                                    "Burning", "Endless", "Paper",  "Glass",    "Northern"};
constexpr std::array kNouns = {"Harbor",  "Kingdom",  "Signal",  "Garden",  "Empire",
                               "River",   "Protocol", "Horizon", "Witness", "Frontier",
                               "Orchard", "Machine",  "Summer",  "Island",  "Circuit",
                               "Legacy",  "Station",  "Voyage",  "Shadow",  "Letter",
                               "Citadel", "Promise",  "Mirror",  "Canyon",  "Archive"};
// Tags providers put in front of titles; readers strip them for searches.
constexpr std::array kTitleTags = {"", "", "EN - ", "", "NF | ", "", "4K: ", "", "", "VOD - "};

// Pads with zeros on the left and never shortens: padded(7, 5) is "00007", padded(123456, 5) stays
// "123456".
std::string padded(int value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) {
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    }
    return s;
}

std::optional<std::int64_t> parseId(const std::string& text) {
    std::int64_t v = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be one number: empty text, "12a", a leading space and values beyond 64
    // bits give nullopt. A minus sign is accepted, so the index functions check the lower bound
    // too.
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return v;
}

// 20 adjectives and 25 nouns give 500 titles before they repeat, and a number tells the rounds
// apart. Index 27 takes adjective 7 and noun 1, "The Frozen Kingdom"; index 527 takes the same
// pair in round 1 and becomes "The Frozen Kingdom 2".
std::string title(int index) {
    std::string t = std::string("The ") + kAdjectives[index % kAdjectives.size()] + " " +
                    kNouns[(index / kAdjectives.size()) % kNouns.size()];
    const int round = index / static_cast<int>(kAdjectives.size() * kNouns.size());
    if (round > 0) {
        t += " " + std::to_string(round + 1);
    }
    return t;
}

int yearOf(int index) {
    // Stays within 1975 to 2024. As 7 and 50 share no factor, 50 consecutive indexes get 50
    // different years; index 10 gives 1995.
    return 1975 + (index * 7) % 50;
}

} // namespace

SimCatalogue::SimCatalogue(const ProviderSimConfig& config) : m_config(config) {}

void SimCatalogue::setBaseUrl(const std::string& baseUrl) {
    // The cached lists contain the old address, so both change under one lock. Names and logos
    // read m_baseUrl without it, so call this while no other thread renders, as
    // ProviderSim::start() does.
    const std::lock_guard lock(m_cacheMutex);
    m_baseUrl = baseUrl;
    m_cache.clear();
}

int SimCatalogue::count(Kind kind) const {
    switch (kind) {
    case Kind::Live:
        return m_config.liveCount;
    case Kind::Movie:
        return m_config.movieCount;
    case Kind::Series:
        return m_config.seriesCount;
    }
    return 0;
}

// The number of categories grows with the catalogue within fixed bounds: 60 live channels give 4,
// 10000 give 25 and 100000 are held at 150.
int SimCatalogue::categoryCount(Kind kind) const {
    switch (kind) {
    case Kind::Live:
        return std::clamp(m_config.liveCount / 400, 4, 150);
    case Kind::Movie:
        return std::clamp(m_config.movieCount / 800, 4, 150);
    case Kind::Series:
        return std::clamp(m_config.seriesCount / 200, 3, 100);
    }
    return 1;
}

std::string SimCatalogue::categoryId(Kind kind, int category) const {
    // Ids beyond 32 bits occur in the wild; the last live category carries one.
    if (kind == Kind::Live && category == categoryCount(kind) - 1) {
        return "2356443347";
    }
    // With at most 150 categories per kind, the ranges from 1, 1001 and 2001 cannot meet, so an id
    // belongs to one kind only.
    const int base = kind == Kind::Live ? 1 : kind == Kind::Movie ? 1001 : 2001;
    return std::to_string(base + category);
}

std::string SimCatalogue::categoryName(Kind kind, int category) const {
    if (m_config.hostile && kind == Kind::Live && category == 0) {
        return "<img src='" + m_baseUrl + "/images/endless.png'><b>Bold</b> News";
    }
    // Eight countries times eight groups give 64 names, after which a number is added: live
    // category 70 is country 6, group 0, round 2, "IT | News 2".
    const std::string round = category >= 64 ? " " + std::to_string(category / 64 + 1) : "";
    switch (kind) {
    case Kind::Live:
        return std::string(kCountries[category % 8]) + " | " + kLiveGroups[(category / 8) % 8] +
               round;
    case Kind::Movie:
        return std::string("VOD | ") + kMovieGenres[category % 8] + " " +
               kCountries[(category / 8) % 8] + round;
    case Kind::Series:
        return std::string("SERIES | ") + kMovieGenres[category % 8] + " " +
               kCountries[(category / 8) % 8] + round;
    }
    return {};
}

int SimCatalogue::categoryOf(Kind kind, int index) const {
    // Indexes 77, 580, 1083 and so on belong to no category. Callers must handle the -1: the list
    // entries send "999999" for it, and the name and detail code falls back to category 0.
    if (index % 503 == 77) {
        return -1;
    }
    return index % categoryCount(kind);
}

std::optional<int> SimCatalogue::liveIndex(std::int64_t streamId) const {
    // The range is checked in 64 bits before the cast, so a huge id cannot wrap into a valid
    // index.
    if (streamId < 1 || streamId > m_config.liveCount) {
        return std::nullopt;
    }
    return static_cast<int>(streamId - 1);
}

std::optional<int> SimCatalogue::movieIndex(std::int64_t streamId) const {
    // Film ids follow the live ids: with 60 channels and 40 films, 61 is film 0 and 100 is film
    // 39. A stream id therefore names either a channel or a film, never both.
    const std::int64_t i = streamId - m_config.liveCount - 1;
    if (i < 0 || i >= m_config.movieCount) {
        return std::nullopt;
    }
    return static_cast<int>(i);
}

std::optional<int> SimCatalogue::seriesIndex(std::int64_t id) const {
    // Series ids start at 1 again, in a space of their own, so series 1 and live stream 1 are
    // different things.
    if (id < 1 || id > m_config.seriesCount) {
        return std::nullopt;
    }
    return static_cast<int>(id - 1);
}

std::string SimCatalogue::liveName(int index) const {
    if (m_config.hostile) {
        // Built on each call because one name contains the current base address. The explicit
        // length 7 keeps the text after the NUL, where construction from a plain literal would
        // stop.
        const std::array<std::string, 5> hostile = {
            "<b>Bold</b> <a href='http://127.0.0.1:9/'>link</a>",
            "gnp\xE2\x80\xAE.exe",
            "Caf\xE9 Latin-1",
            std::string("Nul\0Cut", 7),
            "<img src='" + m_baseUrl + "/images/endless.png'>",
        };
        if (index < static_cast<int>(hostile.size())) {
            return hostile[static_cast<std::size_t>(index)];
        }
    }
    // An entry without a category borrows category 0, because -1 cannot index the tables. With
    // four categories, index 0 becomes "UK: News 00001 HD" and index 5 "US: News 00006".
    const int c = std::max(0, categoryOf(Kind::Live, index));
    static constexpr std::array kSuffix = {" HD", " FHD", "", " 4K", " HD", ""};
    return std::string(kCountries[c % 8]) + ": " + kLiveGroups[(c / 8) % 8] + " " +
           padded(index + 1, 5) + kSuffix[index % kSuffix.size()];
}

std::string SimCatalogue::movieName(int index) const {
    // Index 2 gives "EN - The Golden Harbor (1989)". renderMovie() sends the bare title in a
    // separate field, so the tag and year appear only in the name.
    std::string name = std::string(kTitleTags[index % kTitleTags.size()]) + title(index) + " (" +
                       std::to_string(yearOf(index)) + ")";
    if (index % 13 == 5) {
        name += " [4K]";
    }
    return name;
}

std::string SimCatalogue::seriesName(int index) const {
    // The shifts keep series from mirroring the films: series 0 is "The Frozen Harbor (1996)", not
    // film 0's title. The release dates of a series use the same index + 3 and must change
    // together with this.
    return title(index + 7) + " (" + std::to_string(yearOf(index + 3)) + ")";
}

std::string SimCatalogue::epgChannelId(int index) const {
    // Channels 19, 39 and so on have no guide id; renderLive() turns the empty text into null.
    if (index % 20 == 19) {
        return {};
    }
    return "ch" + std::to_string(liveStreamId(index)) + ".sim";
}

std::string SimCatalogue::movieExtension(int index) const {
    // Films 2, 19, 36 and so on have no extension, which the list and the detail answer both send
    // as null.
    if (index % 17 == 2) {
        return {};
    }
    return index % 3 == 0 ? "mkv" : "mp4";
}

std::string SimCatalogue::logoUrl(Kind kind, int index) const {
    if (m_config.hostile && kind == Kind::Live && index < 3) {
        // The static table is filled once while the base address can change, so slot 0 stays blank
        // and that logo is put together on each call.
        static const std::array<std::string, 3> logos = {
            "", "file:///etc/passwd",
            "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk"
            "+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="};
        return index == 0 ? m_baseUrl + "/images/endless.png"
                          : logos[static_cast<std::size_t>(index)];
    }
    switch (kind) {
    case Kind::Live:
        return index % 10 == 9 ? std::string()
                               : m_baseUrl + "/images/live/" + std::to_string(index + 1) + ".png";
    case Kind::Movie:
        return m_baseUrl + "/images/movie/" + std::to_string(movieStreamId(index)) + ".png";
    case Kind::Series:
        return m_baseUrl + "/images/series/" + std::to_string(seriesId(index)) + ".png";
    }
    return {};
}

// Gives the same 11 characters, the length of a YouTube id, for the same seed, so separate answers
// about one title can name the same trailer. The arithmetic is unsigned, so its overflow is well
// defined.
std::string SimCatalogue::videoId(std::int64_t seed) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::uint64_t x = static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ULL + 0x5bd1e995;
    std::string id;
    for (int i = 0; i < 11; ++i) {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ULL;
        // The shift leaves the top six bits, 0 to 63, which is exactly the size of the alphabet.
        id += kAlphabet[(x >> 58) & 63];
    }
    return id;
}

std::shared_ptr<const std::string> SimCatalogue::categoriesJson(Kind kind) const {
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    for (int c = 0; c < categoryCount(kind); ++c) {
        w.beginObject().key("category_id");
        // Most servers send text ids; some send numbers, sometimes within one list.
        if (c % 7 == 3) {
            // categoryId() returns digits only, so parseId() has a value to dereference. With four
            // live categories this hits the last one, and the id beyond 32 bits goes out as a
            // number.
            w.num(*parseId(categoryId(kind, c)));
        } else {
            w.str(categoryId(kind, c));
        }
        w.key("category_name").str(categoryName(kind, c)).key("parent_id").num(0).endObject();
    }
    w.endArray();
    return std::make_shared<const std::string>(std::move(out));
}

std::shared_ptr<const std::string> SimCatalogue::streamsJson(Kind kind,
                                                             const std::string& category) const {
    // -1 is left out because categoryOf() returns it for entries without a category; used here, an
    // unknown id would list those entries instead of nothing.
    int categoryIndex = -2; // all
    if (!category.empty()) {
        categoryIndex = -3; // unknown: empty list
        for (int c = 0; c < categoryCount(kind); ++c) {
            if (categoryId(kind, c) == category) {
                categoryIndex = c;
            }
        }
    }
    // All unknown ids share the key -3, so requests with made-up categories add at most one empty
    // list per kind.
    const std::pair key{static_cast<int>(kind), categoryIndex};
    {
        const std::lock_guard lock(m_cacheMutex);
        if (const auto it = m_cache.find(key); it != m_cache.end()) {
            return it->second;
        }
    }
    // Rendering happens outside the lock, so a large list does not hold up readers of the others.
    // Two threads may render the same list; emplace keeps the first, and both return that one.
    auto rendered = std::make_shared<const std::string>(renderList(kind, categoryIndex));
    const std::lock_guard lock(m_cacheMutex);
    return m_cache.emplace(key, std::move(rendered)).first->second;
}

std::string SimCatalogue::renderList(Kind kind, int category) const {
    std::string out;
    const int n = count(kind);
    if (category == -2) {
        // An estimate of 420 bytes per entry avoids repeated growth: 10000 entries reserve 4.2 MB.
        // A filtered list is left to grow, being a fraction of that.
        out.reserve(static_cast<std::size_t>(n) * 420);
    }
    out += '[';
    bool first = true;
    for (int i = 0; i < n; ++i) {
        if (category != -2 && categoryOf(kind, i) != category) {
            continue;
        }
        // Each entry gets a JsonWriter of its own that knows nothing of its neighbours, so the
        // commas between entries are written here.
        if (!first) {
            out += ',';
        }
        first = false;
        renderEntry(kind, i, out);
    }
    out += ']';
    return out;
}

void SimCatalogue::renderEntry(Kind kind, int index, std::string& out) const {
    switch (kind) {
    case Kind::Live:
        renderLive(index, out);
        break;
    case Kind::Movie:
        renderMovie(index, out);
        break;
    case Kind::Series:
        renderSeries(index, out);
        break;
    }
}

void SimCatalogue::renderLive(int i, std::string& out) const {
    JsonWriter w(out);
    const std::int64_t id = liveStreamId(i);
    const int c = categoryOf(Kind::Live, i);
    w.beginObject().key("num").num(i + 1).key("name").str(liveName(i));
    w.key("stream_type").str("live");
    // A few entries carry their id as text, or only under "id".
    if (i % 211 == 7) {
        w.key("id").num(id);
    } else if (i % 97 == 13) {
        w.key("stream_id").str(std::to_string(id));
    } else {
        w.key("stream_id").num(id);
    }
    w.key("stream_icon").str(logoUrl(Kind::Live, i));
    w.key("epg_channel_id");
    if (const auto epg = epgChannelId(i); epg.empty()) {
        w.null();
    } else {
        w.str(epg);
    }
    // Each entry is one minute newer than the one before, so sorting by this field gives index
    // order: channel 10 sends 1700000600.
    w.key("added").str(std::to_string(1700000000 + i * 60));
    w.key("is_adult").str("0");
    // "999999" stands in no category list, so these entries point at a category the client cannot
    // find. The same id goes out as text here and as a number in the array below.
    w.key("category_id").str(c < 0 ? "999999" : categoryId(Kind::Live, c));
    w.key("category_ids")
        .beginArray()
        .num(c < 0 ? 999999 : *parseId(categoryId(Kind::Live, c)))
        .endArray();
    w.key("custom_sid").str("");
    // Channels 0, 4 and 8 have an archive, 1, 5 and 9 send empty text, and the remaining half send
    // plain zeros.
    switch (i % 4) {
    case 0:
        w.key("tv_archive").num(1).key("tv_archive_duration").num(7);
        break;
    case 1: // "" in place of 0
        w.key("tv_archive").str("").key("tv_archive_duration").str("");
        break;
    default:
        w.key("tv_archive").num(0).key("tv_archive_duration").num(0);
    }
    w.key("direct_source").str("").key("thumbnail").str("").endObject();
}

void SimCatalogue::renderMovie(int i, std::string& out) const {
    JsonWriter w(out);
    const std::int64_t id = movieStreamId(i);
    const int c = categoryOf(Kind::Movie, i);
    w.beginObject().key("num").num(i + 1).key("name").str(movieName(i));
    w.key("title").str(title(i)).key("year").str(std::to_string(yearOf(i)));
    w.key("stream_type").str("movie");
    if (i % 89 == 5) {
        w.key("stream_id").str(std::to_string(id));
    } else {
        w.key("stream_id").num(id);
    }
    w.key("stream_icon").str(logoUrl(Kind::Movie, i));
    // Ratings arrive as numbers, as text, or empty.
    w.key("rating");
    // Runs from 5.0 to 9.4. Film 11 has 6.1 and sends the text "6", cut rather than rounded, film
    // 12 sends the number 6.2, and film 10 sends empty text although its five-point rating is
    // still filled in.
    const double rating = 5.0 + (i % 45) / 10.0;
    switch (i % 5) {
    case 0:
        w.str("");
        break;
    case 1:
        w.str(std::to_string(static_cast<int>(rating)));
        break;
    default:
        w.real(rating);
    }
    w.key("rating_5based").real(rating / 2);
    w.key("added").str(std::to_string(1700000000 + i * 60));
    w.key("is_adult").num(0);
    w.key("category_id").str(c < 0 ? "999999" : categoryId(Kind::Movie, c));
    w.key("container_extension");
    if (const auto ext = movieExtension(i); ext.empty()) {
        w.null();
    } else {
        w.str(ext);
    }
    w.key("custom_sid").null().key("direct_source").str("").endObject();
}

void SimCatalogue::renderSeries(int i, std::string& out) const {
    JsonWriter w(out);
    const std::int64_t id = seriesId(i);
    const int c = categoryOf(Kind::Series, i);
    w.beginObject().key("num").num(i + 1).key("name").str(seriesName(i));
    if (i % 83 == 4) {
        w.key("series_id").str(std::to_string(id));
    } else {
        w.key("series_id").num(id);
    }
    // Most series carry a cover; a few only a stream icon.
    if (i % 15 == 14) {
        w.key("cover").str("").key("stream_icon").str(logoUrl(Kind::Series, i));
    } else {
        w.key("cover").str(logoUrl(Kind::Series, i));
    }
    // Uses the same 1 + i % 4 as seriesInfoJson(), so the plot agrees with the seasons listed
    // there.
    w.key("plot").str("A story told over " + std::to_string(1 + i % 4) + " seasons.");
    w.key("cast").str("Alex Doe, Sam Roe").key("director").str("Jo Poe");
    w.key("genre").str(kMovieGenres[i % 8]);
    w.key("releaseDate").str(std::to_string(yearOf(i + 3)) + "-03-01");
    w.key("last_modified").str(std::to_string(1700000000 + i * 60));
    w.key("rating");
    if (i % 6 == 0) {
        w.str("");
    } else if (i % 6 == 1) {
        w.num(8);
    } else {
        w.str(std::to_string(5 + i % 5));
    }
    w.key("rating_5based").real((5 + i % 5) / 2.0);
    w.key("backdrop_path").beginArray().str(logoUrl(Kind::Series, i)).endArray();
    // seriesInfoJson() uses the same seed, so list and details name one trailer. The offset keeps
    // series apart from films, whose seed is the bare stream id, while those ids stay below it.
    w.key("youtube_trailer").str(i % 3 == 0 ? videoId(id + 500000) : "");
    w.key("episode_run_time").str("45");
    w.key("category_id").str(c < 0 ? "999999" : categoryId(Kind::Series, c)).endObject();
}

std::string SimCatalogue::seriesInfoJson(const std::string& seriesIdText) const {
    const auto id = parseId(seriesIdText);
    const auto index = id ? seriesIndex(*id) : std::nullopt;
    if (!index) {
        // Text that is no number and ids out of range end here alike. "info" is an empty list
        // where a known series has an object, so a reader must accept both types.
        return R"({"seasons":[],"info":[],"episodes":[]})";
    }
    const int i = *index;
    // One to four seasons of three to eight episodes; the episode ids and dates below rely on
    // these small ranges. Series index 7 gets four seasons of four.
    const int seasons = 1 + i % 4;
    const int perSeason = 3 + i % 6;
    // Shapes seen in the wild, by series: a season-keyed object of lists (most), seasons in
    // descending order, keys that are not season numbers, a list of lists, seasons holding
    // objects instead of lists, episodes with "info": [] and numeric episode numbers, null, and
    // an empty list.
    const int shape = i % 20;
    std::string out;
    JsonWriter w(out);
    w.beginObject().key("seasons").beginArray();
    // Written the same way for all shapes, so series index 9 announces two seasons of six episodes
    // and then sends null for the episodes themselves.
    for (int s = 1; s <= seasons; ++s) {
        w.beginObject().key("season_number").num(s).key("name").str("Season " + std::to_string(s));
        w.key("episode_count")
            .str(std::to_string(perSeason))
            .key("cover")
            .str(logoUrl(Kind::Series, i))
            .endObject();
    }
    w.endArray();
    w.key("info").beginObject().key("name").str(seriesName(i));
    w.key("cover").str(logoUrl(Kind::Series, i)).key("plot").str("A story told in seasons.");
    w.key("genre")
        .str(kMovieGenres[i % 8])
        .key("releaseDate")
        .str(std::to_string(yearOf(i + 3)) + "-03-01");
    w.key("rating").str(std::to_string(5 + i % 5));
    w.key("youtube_trailer").str(i % 3 == 0 ? videoId(*id + 500000) : "");
    // A series without a category is given category 0 here, while its list entry sends "999999".
    w.key("category_id").str(categoryId(Kind::Series, std::max(0, categoryOf(Kind::Series, i))));
    w.endObject();

    // Writes one object through the shared writer, so the caller must have opened an array or
    // written a key just before.
    auto episode = [&](int s, int e) {
        // Season times 100 plus episode is at most 408, below the 1000 between two series, so ids
        // do not collide: series 3, season 2, episode 5 is 10003205.
        const std::int64_t epId = 10000000LL + static_cast<std::int64_t>(*id) * 1000 + s * 100 + e;
        w.beginObject().key("id").str(std::to_string(epId));
        if (shape == 8) {
            w.key("episode_num").num(e);
        } else {
            w.key("episode_num").str(std::to_string(e));
        }
        w.key("title").str(seriesName(i) + " - S" + padded(s, 2) + "E" + padded(e, 2));
        w.key("container_extension").str(e % 2 == 0 ? "mp4" : "mkv");
        w.key("info");
        if (shape == 8 && e == 1) {
            w.beginArray().endArray();
        } else {
            w.beginObject().key("movie_image").str(logoUrl(Kind::Series, i));
            // Season and episode each supply one digit, which the ranges above keep valid: season
            // 2, episode 5 falls on the 15th of March.
            w.key("releasedate")
                .str(std::to_string(yearOf(i + 3)) + "-0" + std::to_string(1 + s % 9) + "-1" +
                     std::to_string(e % 10));
            w.key("duration_secs").num(2700).key("duration").str("00:45:00").endObject();
        }
        w.key("season").num(s).key("custom_sid").str("").key("direct_source").str("").endObject();
    };

    // By remainder: 2 lists episodes backwards, 3 uses "season_" keys, 5 puts seasons in
    // descending order, 6 is a list of lists, 7 holds objects, 8 varies the episode fields, 9 is
    // null and 19 an empty list. The default 20 series show each shape once.
    w.key("episodes");
    if (shape == 9) {
        w.null();
    } else if (shape == 19) {
        w.beginArray().endArray();
    } else if (shape == 6) {
        w.beginArray();
        for (int s = 1; s <= seasons; ++s) {
            w.beginArray();
            for (int e = 1; e <= perSeason; ++e) {
                episode(s, e);
            }
            w.endArray();
        }
        w.endArray();
    } else {
        w.beginObject();
        for (int k = 1; k <= seasons; ++k) {
            // Only the order of the keys is reversed; each key still holds its own season's
            // episodes. Two seasons come out as 2, then 1.
            const int s = shape == 5 ? seasons + 1 - k : k;
            w.key(shape == 3 ? "season_" + std::to_string(s) : std::to_string(s));
            if (shape == 7) {
                w.beginObject();
                for (int e = 1; e <= perSeason; ++e) {
                    // The keys count from 0, so "0" holds episode 1 and a reader must take the
                    // number from "episode_num".
                    w.key(std::to_string(e - 1));
                    episode(s, e);
                }
                w.endObject();
            } else {
                w.beginArray();
                // Episodes are not always in order.
                for (int e = perSeason; e >= 1; --e) {
                    // The loop counts down, so perSeason + 1 - e counts up and gives 1, 2, 3 and
                    // so on; only shape 2 uses e itself and sends the last episode first.
                    episode(s, shape == 2 ? e : perSeason + 1 - e);
                }
                w.endArray();
            }
        }
        w.endObject();
    }
    w.endObject();
    return out;
}

std::string SimCatalogue::vodInfoJson(const std::string& vodIdText) const {
    const auto id = parseId(vodIdText);
    // Takes the stream id, not an index: with 60 channels, "5" is a live channel and gets the
    // empty answer.
    const auto index = id ? movieIndex(*id) : std::nullopt;
    if (!index) {
        return R"({"info":[],"movie_data":[]})";
    }
    const int i = *index;
    std::string out;
    JsonWriter w(out);
    // Shapes seen in the wild, by film: full details (most); "info": [] for a film the panel
    // never looked up; sparse details with numbers where text is usual, no cast, director or
    // plot, a backdrop list and "description" in place of "plot".
    const int shape = i % 7;
    // Between 5400 and 7740 seconds, always under ten hours, which lets the duration text below
    // put a fixed "0" before the hour.
    const int seconds = 5400 + (i % 40) * 60;
    w.beginObject().key("info");
    if (shape == 5) {
        w.beginArray().endArray();
    } else {
        w.beginObject();
        w.key("tmdb_id").str(std::to_string(100000 + i)).key("name").str(title(i));
        w.key("o_name").str(title(i)).key("cover_big").str(logoUrl(Kind::Movie, i));
        w.key("movie_image").str(logoUrl(Kind::Movie, i));
        w.key("releasedate").str(std::to_string(yearOf(i)) + "-05-17");
        // The trailer is stored as a bare id, as a watch-page address, or not at all.
        switch (i % 3) {
        case 0:
            w.key("youtube_trailer").str(videoId(*id));
            break;
        case 1:
            w.key("youtube_trailer").str("");
            w.key("trailer").str("https://www.youtube.com/watch?v=" + videoId(*id));
            break;
        default:
            w.key("youtube_trailer").str("");
        }
        if (shape == 4) {
            // Borrows the next film's picture so that the backdrop differs from the cover.
            // logoUrl() only builds text, so the index after the last film does no harm.
            w.key("backdrop_path").beginArray().str(logoUrl(Kind::Movie, i + 1)).endArray();
            w.key("description").str("The story of " + title(i) + ", told slowly.");
            w.key("genre").str("");
            w.key("duration_secs").str(std::to_string(seconds));
            w.key("rating").real(7.3);
        } else {
            w.key("backdrop_path").beginArray().endArray();
            w.key("director").str("Jo Poe").key("cast").str("Alex Doe, Sam Roe");
            w.key("plot").str("A film about " + title(i) + ".").key("genre").str(kMovieGenres[i % 8]);
            w.key("duration_secs").num(seconds);
            // Film 35 runs 7500 seconds and gives "02:05:00"; the lengths are whole minutes, so
            // the seconds are fixed.
            w.key("duration").str("0" + std::to_string(seconds / 3600) + ":" +
                                  padded((seconds % 3600) / 60, 2) + ":00");
            w.key("rating").str(shape == 3 ? "" : std::to_string(5 + i % 5));
        }
        w.endObject();
    }
    // Written even when "info" is an empty list, so the name, category and extension of such a
    // film can still be read here.
    w.key("movie_data").beginObject().key("stream_id").num(*id).key("name").str(movieName(i));
    w.key("added").str(std::to_string(1700000000 + i * 60));
    w.key("category_id").str(categoryId(Kind::Movie, std::max(0, categoryOf(Kind::Movie, i))));
    w.key("container_extension");
    if (const auto ext = movieExtension(i); ext.empty()) {
        w.null();
    } else {
        w.str(ext);
    }
    w.endObject().endObject();
    return out;
}
