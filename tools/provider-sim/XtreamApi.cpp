/*
 * Answers player API requests by checking the login, then choosing a reply by the "action"
 * parameter. Lists and details come from the catalogue and programme data from the guide renderer,
 * while the account summary is assembled here from the configuration. Each request carries its own
 * credentials, as no session is kept between calls.
 */
#include "XtreamApi.h"

#include "JsonWriter.h"

#include <ctime>

namespace {

// Missing and empty parameters look the same to callers, which is why one empty() test is enough
// for action and limit.
std::string valueOf(const std::map<std::string, std::string>& query, const std::string& key) {
    const auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

} // namespace

XtreamApi::XtreamApi(const ProviderSimConfig& config, const SimCatalogue& catalogue,
                     const GuideRenderer& guide)
    : m_config(config), m_catalogue(catalogue), m_guide(guide) {}

bool XtreamApi::credentialsMatch(const std::string& user, const std::string& pass) const {
    return user == m_config.username && pass == m_config.password;
}

// The writer appends to out as the calls are made, so their order is the order of the JSON fields,
// and each beginObject or beginArray needs its matching end before out is returned.
std::string XtreamApi::accountJson() const {
    // Read once so that timestamp_now and time_now describe the same second.
    const std::int64_t now = std::time(nullptr);
    std::string out;
    JsonWriter w(out);
    w.beginObject().key("user_info").beginObject();
    w.key("username").str(m_config.username).key("password").str(m_config.password);
    w.key("message").str("Welcome");
    w.key("auth").num(1).key("status").str(m_config.accountStatus);
    w.key("exp_date");
    // No configured expiry is sent as JSON null rather than as an empty string; otherwise the
    // configured text goes out as a string.
    if (m_config.expDate.empty()) {
        w.null();
    } else {
        w.str(m_config.expDate);
    }
    // Value types are mixed on purpose of the format: is_trial, created_at and port are strings,
    // while auth, active_cons and timestamp_now are numbers. Clients that parse strictly will
    // notice a change.
    w.key("is_trial").str("0").key("active_cons").num(0);
    w.key("created_at").str("1690000000").key("max_connections").str(m_config.maxConnections);
    w.key("allowed_output_formats").beginArray().str("m3u8").str("ts").endArray();
    w.endObject();
    w.key("server_info").beginObject();
    w.key("url").str("127.0.0.1").key("port").str(std::to_string(m_port));
    w.key("https_port").str("").key("server_protocol").str("http");
    w.key("rtmp_port").str("").key("timezone").str("UTC");
    w.key("timestamp_now").num(now).key("time_now").str(GuideRenderer::sqlTime(now));
    w.endObject().endObject();
    return out;
}

SimAnswer XtreamApi::handle(const std::map<std::string, std::string>& query) const {
    using Kind = SimCatalogue::Kind;
    // Checked before any action, so a failed login gets this same body whatever was asked for. The
    // refusal is expressed by "auth":0 in the JSON.
    if (!credentialsMatch(valueOf(query, "username"), valueOf(query, "password"))) {
        return SimAnswer::json(R"({"user_info":{"auth":0}})");
    }
    const std::string action = valueOf(query, "action");
    // Empty when the parameter is absent, which the catalogue takes as a request for all
    // categories.
    const std::string category = valueOf(query, "category_id");
    // A request with credentials but no action is the login call and gets the account summary.
    if (action.empty()) {
        return SimAnswer::json(accountJson());
    }
    if (action == "get_live_categories") {
        // List answers pass on the catalogue's shared pointer, so the answer can share ownership
        // of the cached text; the detail calls further down build a fresh string instead.
        return SimAnswer::shared(m_catalogue.categoriesJson(Kind::Live), "application/json");
    }
    if (action == "get_vod_categories") {
        return SimAnswer::shared(m_catalogue.categoriesJson(Kind::Movie), "application/json");
    }
    if (action == "get_series_categories") {
        return SimAnswer::shared(m_catalogue.categoriesJson(Kind::Series), "application/json");
    }
    if (action == "get_live_streams") {
        return SimAnswer::shared(m_catalogue.streamsJson(Kind::Live, category), "application/json");
    }
    if (action == "get_vod_streams") {
        return SimAnswer::shared(m_catalogue.streamsJson(Kind::Movie, category),
                                 "application/json");
    }
    if (action == "get_series") {
        return SimAnswer::shared(m_catalogue.streamsJson(Kind::Series, category),
                                 "application/json");
    }
    if (action == "get_series_info") {
        return SimAnswer::json(m_catalogue.seriesInfoJson(valueOf(query, "series_id")));
    }
    if (action == "get_vod_info") {
        return SimAnswer::json(m_catalogue.vodInfoJson(valueOf(query, "vod_id")));
    }
    // Both guide actions share this branch, so the default of 4 entries applies to
    // get_simple_data_table too.
    if (action == "get_short_epg" || action == "get_simple_data_table") {
        const std::string limitText = valueOf(query, "limit");
        int limit = 4;
        try {
            // stoi throws on text such as "abc" and on values too large for int, and both fall
            // back to 4. It accepts leading digits, so "10x" gives 10, and zero or negative limits
            // go to the renderer unchanged.
            limit = limitText.empty() ? 4 : std::stoi(limitText);
        } catch (const std::exception&) {
            limit = 4;
        }
        return SimAnswer::json(
            m_guide.shortEpgJson(valueOf(query, "stream_id"), limit, std::time(nullptr)));
    }
    // Unknown actions get what panels send: an empty list.
    return SimAnswer::json("[]");
}
