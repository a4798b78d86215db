#include "ProviderSim.h"

#include "GuidePacking.h"
#include "Gzip.h"
#include "ShapeSamples.h"
#include "SimAnswer.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>

namespace {

constexpr int kWorkerThreads = 24;
constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x00, 0x36,
    0x88, 0x49, 0xd6, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x50,
    0x48, 0x38, 0x00, 0x44, 0x0c, 0x28, 0x14, 0x00, 0x4b, 0x15, 0x07, 0x81, 0x87, 0x66, 0xdd,
    0x14, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string reason(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 451:
        return "Unavailable For Legal Reasons";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 884:
        return "Max Connections Reached";
    default:
        return "Error";
    }
}

std::string errorPage(int status) {
    const std::string line = std::to_string(status) + " " + reason(status);
    return "<html>\r\n<head><title>" + line + "</title></head>\r\n<body>\r\n<center><h1>" + line +
           "</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::map<std::string, std::string> queryOf(const httplib::Request& req) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : req.params) {
        out[k] = v;
    }
    return out;
}

// How many bytes a sized answer holds (a file's or a body's).
std::size_t sizeOf(const SimAnswer& answer) {
    if (!answer.filePath.empty()) {
        std::ifstream file(answer.filePath, std::ios::binary | std::ios::ate);
        return file ? static_cast<std::size_t>(file.tellg()) : 0;
    }
    return answer.body->size();
}

// A range that ends past the answer is served up to its last byte, as real servers do (a
// player asks for "bytes=0-8388607" of a shorter file); the HTTP library would read past the
// end of the body instead. The library hands handlers the parsed ranges read-only, hence the
// cast: this is the one place that narrows them.
void clampRanges(const httplib::Request& req, std::size_t size) {
    const auto last = static_cast<ssize_t>(size) - 1;
    for (auto& [first, end] : const_cast<httplib::Request&>(req).ranges) {
        if (first >= 0 && (end < 0 || end > last)) {
            end = last;
        }
    }
}

} // namespace

ProviderSim::ProviderSim(ProviderSimConfig config)
    : m_config(std::move(config)), m_catalogue(m_config), m_guide(m_config, m_catalogue),
      m_playlist(m_config, m_catalogue), m_xtream(m_config, m_catalogue, m_guide),
      m_tmdb(m_config.tmdbApiKeys), m_mediaFile(m_config.mediaFile) {
    if (m_config.filmBytes > 0) {
        // Built once; every request shares it.
        std::string filler(m_config.filmBytes, '\xFF');
        for (std::size_t i = 0; i < filler.size(); i += 188) {
            filler[i] = '\x47';
        }
        m_filmBody = std::make_shared<const std::string>(std::move(filler));
    }
}

ProviderSim::~ProviderSim() {
    stop();
}

std::string ProviderSim::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void ProviderSim::setMediaFile(const std::string& path) {
    const std::lock_guard lock(m_mediaMutex);
    m_mediaFile = path;
}

std::string ProviderSim::mediaFile() const {
    const std::lock_guard lock(m_mediaMutex);
    return m_mediaFile;
}

void ProviderSim::prerender() const {
    using Kind = SimCatalogue::Kind;
    for (const auto kind : {Kind::Live, Kind::Movie, Kind::Series}) {
        (void)m_catalogue.streamsJson(kind, {});
    }
    (void)m_playlist.m3u();
}

bool ProviderSim::start(int port) {
    if (m_server) {
        return true;
    }
    m_stopping = false;
    m_server = std::make_unique<httplib::Server>();
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    m_server->set_keep_alive_timeout(2);
    m_server->set_payload_max_length(16 * 1024 * 1024);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
    };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else {
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (m_port <= 0) {
        m_server.reset();
        m_port = 0;
        return false;
    }
    m_catalogue.setBaseUrl(baseUrl());
    m_xtream.setPort(m_port);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ProviderSim::stop() {
    if (!m_server) {
        return;
    }
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_server.reset();
}

bool ProviderSim::pause(int millis) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (std::chrono::steady_clock::now() < until) {
        if (m_stopping) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !m_stopping;
}

bool ProviderSim::control(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind(kControlPrefix, 0) != 0) {
        return false;
    }
    const std::string what = req.path.substr(std::string(kControlPrefix).size());
    if (what == "faults" && req.method == "POST") {
        // The whole rule set is replaced, so a script can also take a fault away again.
        std::string error;
        FaultRules fresh;
        if (!req.body.empty() && !fresh.parse(req.body, &error)) {
            res.status = 400;
            res.set_content(error, "text/plain");
            return true;
        }
        m_faults.clear();
        if (!req.body.empty()) {
            (void)m_faults.parse(req.body);
        }
        res.set_content("ok", "text/plain");
    } else if (what == "panel" && req.method == "POST") {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body));
        if (!doc.isArray()) {
            res.status = 400;
            res.set_content("a JSON array of playlists", "text/plain");
            return true;
        }
        m_panel.setPlaylists(doc.array());
        res.set_content("ok", "text/plain");
    } else if (what == "panel") {
        res.set_content(QJsonDocument(m_panel.playlists()).toJson().toStdString(),
                        "application/json");
    } else {
        res.status = 404;
    }
    return true;
}

void ProviderSim::handle(const httplib::Request& req, httplib::Response& res) {
    if (control(req, res)) {
        return;
    }
    LoggedRequest logged;
    logged.method = req.method;
    logged.path = req.path;
    logged.target = req.target;
    logged.query = queryOf(req);
    for (const auto& [name, value] : req.headers) {
        logged.headers[lower(name)] = value;
    }
    logged.body = req.body;
    m_log.add(std::move(logged));

    const auto fault = m_faults.match(req.target);
    SimAnswer answer = route(req);
    if (fault) {
        applyFault(*fault, std::move(answer), res);
    } else {
        if (!req.ranges.empty() && !answer.endless) {
            clampRanges(req, sizeOf(answer));
        }
        write(answer, res);
    }
}

SimAnswer ProviderSim::media(const std::string& user, const std::string& pass, bool film) const {
    if (!m_xtream.credentialsMatch(user, pass)) {
        return SimAnswer::make(401, errorPage(401), "text/html");
    }
    SimAnswer a;
    a.filePath = mediaFile();
    if (a.filePath.empty()) {
        if (film && m_filmBody) {
            return SimAnswer::shared(m_filmBody, "video/mp2t");
        }
        return SimAnswer::make(200, std::string(4096, '\x47'), "video/mp2t");
    }
    a.contentType = endsWith(a.filePath, ".mkv") ? "video/x-matroska" : "video/mp4";
    return a;
}

SimAnswer ProviderSim::route(const httplib::Request& req) {
    static const std::regex streamPath(R"(^/(live|movie|series)/([^/]+)/([^/]+)/[^/]+$)");
    static const std::regex timeshiftPath(R"(^/timeshift/([^/]+)/([^/]+)/\d+/[^/]+/[^/]+$)");
    static const std::regex bareLivePath(R"(^/([^/]+)/([^/]+)/\d+(\.ts|\.m3u8)?$)");
    static const std::regex hlsSegmentPath(R"(^/hls/([^/]+)/([^/]+)/(\d+)/(\d+)\.ts$)");
    const std::string& p = req.path;
    const auto query = queryOf(req);
    auto param = [&](const char* k) {
        const auto it = query.find(k);
        return it == query.end() ? std::string() : it->second;
    };
    auto credentialsOk = [&] {
        return m_xtream.credentialsMatch(param("username"), param("password"));
    };
    std::smatch m;

    if (p.rfind("/shapes/", 0) == 0) {
        if (auto body = ShapeSamples::find(p, baseUrl())) {
            return SimAnswer::shared(std::move(body),
                                     endsWith(p, ".xml") ? "application/xml" : "audio/x-mpegurl");
        }
    }
    if (p == "/player_api.php") {
        return m_xtream.handle(query);
    }
    if (p == "/get.php" ||
        ((endsWith(p, ".m3u") || endsWith(p, ".m3u8")) && p.rfind("/live/", 0) != 0)) {
        if ((p == "/get.php" || query.count("username") || query.count("password")) &&
            !credentialsOk()) {
            return SimAnswer::make(401, errorPage(401), "text/html");
        }
        return SimAnswer::shared(m_playlist.m3u(), "audio/x-mpegurl");
    }
    if (p == "/xmltv.php") {
        if (!credentialsOk()) {
            return SimAnswer::make(401, errorPage(401), "text/html");
        }
        return SimAnswer::shared(m_guide.xmltv(), "application/xml");
    }
    if (p == "/epg/guide.xml") {
        return SimAnswer::shared(m_guide.xmltv(), "application/xml");
    }
    // Already compressed: the content type keeps the server from compressing it again.
    if (p == "/epg/guide.xml.gz") {
        return SimAnswer::shared(m_guide.xmltvGzip(), "application/gzip");
    }
    if (p == "/epg/guide") {
        return SimAnswer::shared(m_guide.xmltvGzip(), "application/octet-stream");
    }
    // The other packings guide sites use, one of them behind a name that says plain XML.
    if (p == "/epg/guide.xml.xz") {
        return SimAnswer::make(200, GuidePacking::xz(*m_guide.xmltv()), "application/x-xz");
    }
    if (p == "/epg/guide.xml.bz2") {
        return SimAnswer::make(200, GuidePacking::bzip2(*m_guide.xmltv()), "application/x-bzip2");
    }
    if (p == "/epg/guide.zip") {
        return SimAnswer::make(200, GuidePacking::zip("epg/guide.xml", *m_guide.xmltv()),
                               "application/zip");
    }
    if (p == "/epg/packed-twice.xml") {
        return SimAnswer::make(200, Gzip::compress(*m_guide.xmltvGzip()), "application/octet-stream");
    }
    if (p.rfind("/images/", 0) == 0) {
        return SimAnswer::make(
            200, std::string(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng),
            "image/png");
    }
    if (req.method == "POST") {
        const std::string panelPath = p.rfind("/api/", 0) == 0 ? p.substr(4) : p;
        if (panelPath.rfind("/device/", 0) == 0) {
            return m_panel.handle(panelPath, req.body);
        }
    }
    if (p.rfind("/3/", 0) == 0) {
        return m_tmdb.handle(p, query);
    }
    if (std::regex_match(p, m, hlsSegmentPath)) {
        const auto live = liveStream();
        if (!live || !m_xtream.credentialsMatch(m[1], m[2])) {
            return SimAnswer::make(404, errorPage(404), "text/html");
        }
        return SimAnswer::make(200, live->loop(std::stoull(m[4])), "video/mp2t");
    }
    std::string liveUser;
    std::string livePass;
    bool livePath = false;
    if (std::regex_match(p, m, streamPath)) {
        livePath = m[1] == "live";
        liveUser = m[2];
        livePass = m[3];
    } else if (std::regex_match(p, m, bareLivePath)) {
        livePath = true;
        liveUser = m[1];
        livePass = m[2];
    }
    if (livePath && m_xtream.credentialsMatch(liveUser, livePass)) {
        if (const auto live = liveStream()) {
            if (endsWith(p, ".m3u8")) {
                // A sliding window of segments that moves on with the clock.
                const std::string file = p.substr(p.rfind('/') + 1);
                const std::string id = file.substr(0, file.size() - 5);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startedAt)
                        .count();
                return SimAnswer::make(200,
                                       live->hlsPlaylist(seconds, "/hls/" + liveUser + "/" +
                                                                      livePass + "/" + id + "/"),
                                       "application/vnd.apple.mpegurl");
            }
            SimAnswer a;
            a.endless = true;
            a.contentType = "video/mp2t";
            return a;
        }
    }
    if (std::regex_match(p, m, streamPath)) {
        return media(m[2], m[3], m[1] != "live");
    }
    if (std::regex_match(p, m, timeshiftPath)) {
        return media(m[1], m[2]);
    }
    if (std::regex_match(p, m, bareLivePath)) {
        return media(m[1], m[2]);
    }
    return SimAnswer::make(404, errorPage(404), "text/html");
}

std::shared_ptr<const LiveStream> ProviderSim::liveStream() const {
    const std::string file = mediaFile();
    const std::lock_guard lock(m_liveMutex);
    if (file.empty()) {
        return nullptr;
    }
    if (file != m_liveMedia) {
        m_liveMedia = file;
        m_live.reset();
        const std::string ts = file + ".live.ts";
        if (LiveStream::remux(file, ts)) {
            std::ifstream in(ts, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            auto live = std::make_shared<const LiveStream>(std::move(bytes));
            if (live->valid()) {
                m_live = std::move(live);
            }
        }
        std::remove(ts.c_str());
    }
    return m_live;
}

void ProviderSim::serveLive(httplib::Response& res, const Fault* cut) {
    const auto live = liveStream();
    struct Progress {
        std::uint64_t pass = 0;
        std::string bytes;
        std::size_t at = 0;
        std::uint64_t sent = 0;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    };
    auto progress = std::make_shared<Progress>();
    progress->bytes = live->loop(0);
    const double bytesPerSecond = double(live->loopBytes()) / std::max(live->loopSeconds(), 0.1);
    const std::optional<Fault> fault = cut ? std::optional<Fault>(*cut) : std::nullopt;
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider("video/mp2t", [this, live, progress, bytesPerSecond,
                                                    fault](std::size_t, httplib::DataSink& sink) {
        // Two seconds ahead of the clock, as a broadcast server keeps a player's buffer.
        constexpr double kLeadSeconds = 2.0;
        constexpr std::size_t kChunk = 188 * 348;
        const double sentSeconds = double(progress->sent) / bytesPerSecond;
        if (fault && sentSeconds * 1000.0 >= fault->millis) {
            switch (fault->kind) {
            case Fault::Kind::LiveEnd:
                sink.done();
                return true;
            case Fault::Kind::LiveStall:
                (void)pause(60000);
                return false;
            default:
                return false;
            }
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - progress->start)
                .count();
        if (sentSeconds > elapsed + kLeadSeconds) {
            return pause(20);
        }
        const std::size_t n = std::min(kChunk, progress->bytes.size() - progress->at);
        if (!sink.write(progress->bytes.data() + progress->at, n)) {
            return false;
        }
        progress->at += n;
        progress->sent += n;
        if (progress->at >= progress->bytes.size()) {
            progress->bytes = live->loop(++progress->pass);
            progress->at = 0;
        }
        return true;
    });
}

void ProviderSim::write(const SimAnswer& answer, httplib::Response& res) {
    if (answer.endless) {
        serveLive(res, nullptr);
        return;
    }
    // A 200 is left unset so that the server answers a byte-range request with 206.
    if (answer.status != 200) {
        res.status = answer.status;
    }
    for (const auto& [name, value] : answer.headers) {
        res.set_header(name, value);
    }
    if (!answer.filePath.empty()) {
        auto file = std::make_shared<std::ifstream>(answer.filePath, std::ios::binary);
        if (!*file) {
            res.status = 404;
            res.set_content(errorPage(404), "text/html");
            return;
        }
        file->seekg(0, std::ios::end);
        const auto size = static_cast<std::size_t>(file->tellg());
        res.set_header("Accept-Ranges", "bytes");
        // Byte ranges (206, Content-Range) are cut by the server from this provider.
        res.set_content_provider(
            size, answer.contentType,
            [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                char buf[64 * 1024];
                file->clear();
                file->seekg(static_cast<std::streamoff>(offset));
                const auto n = std::min(length, sizeof buf);
                file->read(buf, static_cast<std::streamsize>(n));
                const auto got = static_cast<std::size_t>(file->gcount());
                return got > 0 && sink.write(buf, got);
            });
        return;
    }
    const auto body = answer.body;
    if (body->empty()) {
        res.set_content("", answer.contentType);
        return;
    }
    // A sized provider is never compressed by the server and is not copied per request.
    res.set_content_provider(
        body->size(), answer.contentType,
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
        });
}

void ProviderSim::applyFault(const Fault& fault, SimAnswer answer, httplib::Response& res) {
    switch (fault.kind) {
    case Fault::Kind::LiveEnd:
    case Fault::Kind::LiveReset:
    case Fault::Kind::LiveStall:
        if (answer.endless) {
            serveLive(res, &fault);
        } else {
            write(answer, res);
        }
        return;
    case Fault::Kind::Status:
        write(SimAnswer::make(fault.status, errorPage(fault.status), "text/html"), res);
        return;
    case Fault::Kind::Unauthorized:
        write(SimAnswer::make(200, errorPage(401), "text/html"), res);
        return;
    case Fault::Kind::HtmlError:
        write(
            SimAnswer::make(200,
                            "<!DOCTYPE html>\r\n<html><head><title>Site Maintenance</title></head>"
                            "<body><h1>We'll be back soon!</h1><p>Sorry for the inconvenience."
                            "</p></body></html>\r\n",
                            "text/html"),
            res);
        return;
    case Fault::Kind::Slow:
        if (pause(fault.millis)) {
            write(answer, res);
        } else {
            res.status = 503;
        }
        return;
    case Fault::Kind::Stall: {
        res.status = 200;
        const int millis = fault.millis;
        const auto size = std::max<std::size_t>(answer.body->size(), 1);
        res.set_content_provider(size, answer.contentType,
                                 [this, millis](std::size_t, std::size_t, httplib::DataSink&) {
                                     (void)pause(millis);
                                     return false;
                                 });
        return;
    }
    case Fault::Kind::Drip: {
        const auto body = answer.body;
        const int millis = fault.millis;
        res.status = answer.status;
        res.set_content_provider(
            std::max<std::size_t>(body->size(), 1), answer.contentType,
            [this, body, millis](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                constexpr std::size_t kPiece = 16 * 1024;
                if (offset > 0 && !pause(millis)) {
                    return false;
                }
                return sink.write(body->data() + offset,
                                  std::min({length, kPiece, body->size() - offset}));
            });
        return;
    }
    case Fault::Kind::Truncate: {
        const auto body = answer.body;
        const std::size_t keep =
            std::min(fault.bytes == 0 ? body->size() / 2 : fault.bytes, body->size());
        res.status = answer.status;
        res.set_content_provider(
            std::max<std::size_t>(body->size(), 1), answer.contentType,
            [body, keep](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= keep) {
                    return false;
                }
                return sink.write(body->data() + offset, std::min(length, keep - offset));
            });
        return;
    }
    case Fault::Kind::Malformed: {
        std::string broken = answer.body->substr(0, answer.body->size() / 2) + "\"}]<<#garbage";
        write(SimAnswer::make(200, std::move(broken), answer.contentType), res);
        return;
    }
    case Fault::Kind::Empty:
        write(SimAnswer::make(200, answer.isJson() ? "[]" : "", answer.contentType), res);
        return;
    case Fault::Kind::Gzip: {
        SimAnswer gz =
            SimAnswer::make(answer.status, Gzip::compress(*answer.body), answer.contentType);
        gz.headers.emplace_back("Content-Encoding", "gzip");
        write(gz, res);
        return;
    }
    case Fault::Kind::Cut: {
        const std::size_t keep =
            std::min(fault.bytes == 0 ? answer.body->size() / 2 : fault.bytes, answer.body->size());
        write(SimAnswer::make(200, answer.body->substr(0, keep), answer.contentType), res);
        return;
    }
    case Fault::Kind::JsonObject:
        write(SimAnswer::make(200,
                              R"({"status":"error","message":"Service temporarily unavailable"})",
                              "application/json"),
              res);
        return;
    case Fault::Kind::NotAuthorised:
        write(SimAnswer::make(
                  200,
                  R"({"user_info":{"auth":0,"status":"Active","exp_date":null,)"
                  R"("message":"Invalid credentials"},"server_info":{"url":"127.0.0.1"}})",
                  "application/json"),
              res);
        return;
    case Fault::Kind::Huge: {
        // The real answer over and over, so that a reader that does not stop at a bound sees a
        // plausible start and then more than any provider sends.
        const auto body =
            answer.body->empty() ? std::make_shared<const std::string>("[]") : answer.body;
        const std::size_t total = fault.bytes;
        auto sent = std::make_shared<std::size_t>(0);
        res.status = 200;
        res.set_chunked_content_provider(
            answer.contentType, [body, total, sent](std::size_t, httplib::DataSink& sink) {
                if (*sent >= total) {
                    sink.done();
                    return true;
                }
                const std::size_t n = std::min(body->size(), total - *sent);
                *sent += n;
                return sink.write(body->data(), n);
            });
        return;
    }
    case Fault::Kind::GzipBomb:
        write(SimAnswer::make(200, Gzip::zeros(fault.bytes), "application/gzip"), res);
        return;
    case Fault::Kind::Redirect:
        res.status = 302;
        res.set_header("Location", fault.target);
        res.set_content("", "text/html");
        return;
    }
}
