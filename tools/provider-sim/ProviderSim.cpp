/*
 * Runs the simulated provider on one loopback HTTP server. Each GET or POST goes through handle():
 * control addresses are answered at once, while the rest is logged, matched against the fault
 * rules and turned by route() into a SimAnswer that m_writer sends. Handlers run on several pool
 * threads at once, so the media path and the live broadcast each have a mutex. start() must bind
 * before the catalogue and the account API can be told the port, and stop() joins the listening
 * thread before the server object goes away.
 */
#include "ProviderSim.h"

#include "ErrorPage.h"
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

// httplib keeps a worker on a connection for as long as it lasts, so this is also how many
// connections are served at once; stalled and endless answers each use one up.
constexpr int kWorkerThreads = 24;
constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x00, 0x36,
    0x88, 0x49, 0xd6, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x50,
    0x48, 0x38, 0x00, 0x44, 0x0c, 0x28, 0x14, 0x00, 0x4b, 0x15, 0x07, 0x81, 0x87, 0x66, 0xdd,
    0x14, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a suffix
    // longer than the text.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// httplib also puts the fields of a form-encoded POST body into params, so values sent that way
// are found here like those in the address.
std::map<std::string, std::string> queryOf(const httplib::Request& req) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : req.params) {
        out[k] = v;
    }
    return out;
}

} // namespace

// Members are initialised in the header's order, whatever the order here: m_config comes first
// because the others are built from it, and m_stopping precedes m_writer. The writer gets a
// function, not a stream, because the media file can change later.
ProviderSim::ProviderSim(ProviderSimConfig config)
    : m_config(std::move(config)), m_catalogue(m_config), m_guide(m_config, m_catalogue),
      m_playlist(m_config, m_catalogue), m_xtream(m_config, m_catalogue, m_guide),
      m_tmdb(m_config.tmdbApiKeys), m_mediaFile(m_config.mediaFile),
      m_writer(m_stopping, [this] { return liveStream(); }) {
    if (m_config.filmBytes > 0) {
        // Built once; every request shares it.
        std::string filler(m_config.filmBytes, '\xFF');
        // Puts the sync byte at the start of each 188-byte packet. A size of 1000 gets it at 0,
        // 188 and so on up to 940, and ends in a short packet of 60 bytes.
        for (std::size_t i = 0; i < filler.size(); i += 188) {
            filler[i] = '\x47';
        }
        m_filmBody = std::make_shared<const std::string>(std::move(filler));
    }
}

ProviderSim::~ProviderSim() {
    // Destroying a std::thread that is still joinable ends the process, and the handlers use the
    // members, so serving must end before they are destroyed.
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
    // The copy is made under the lock, so a caller keeps a whole path even when setMediaFile()
    // runs at the same moment.
    const std::lock_guard lock(m_mediaMutex);
    return m_mediaFile;
}

void ProviderSim::prerender() const {
    using Kind = SimCatalogue::Kind;
    // The empty category asks for the full list, which streamsJson() then keeps. Call this after
    // start(), whose setBaseUrl() empties that cache.
    for (const auto kind : {Kind::Live, Kind::Movie, Kind::Series}) {
        (void)m_catalogue.streamsJson(kind, {});
    }
    (void)m_playlist.m3u();
}

bool ProviderSim::start(int port) {
    // While the server runs, a second call changes nothing and reports success, even when it names
    // another port.
    if (m_server) {
        return true;
    }
    m_stopping = false;
    m_server = std::make_unique<httplib::Server>();
    // httplib owns the returned queue and deletes it, hence the plain new.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    m_server->set_keep_alive_timeout(2);
    // 16 MiB; httplib refuses a larger body with 413 itself, so such a request does not get a
    // routed answer.
    m_server->set_payload_max_length(16 * 1024 * 1024);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
    };
    // One pattern catches all paths, so unknown addresses are logged and open to faults too.
    // httplib sends HEAD requests through the Get handlers as well.
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else {
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    // Both ways of binding report failure as -1 here. The server is dropped again so that a later
    // start() can try another port.
    if (m_port <= 0) {
        m_server.reset();
        m_port = 0;
        return false;
    }
    // The port is known only now, and logo addresses contain it, so this has to happen before the
    // thread serves its first request.
    m_catalogue.setBaseUrl(baseUrl());
    m_xtream.setPort(m_port);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits up to about two seconds for the loop to run, so that a stop() right after start()
    // finds a running server to end.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ProviderSim::stop() {
    if (!m_server) {
        return;
    }
    // The flag given to m_writer goes up first, because the join below waits for handlers still
    // sending, endless answers among them.
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_server.reset();
}

bool ProviderSim::control(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind(kControlPrefix, 0) != 0) {
        return false;
    }
    const std::string what = req.path.substr(std::string(kControlPrefix).size());
    if (what == "faults" && req.method == "POST") {
        // The whole rule set is replaced, so a script can also take a fault away again.
        std::string error;
        // The text is tried on a throwaway rule set first, so a bad one is answered with 400 and
        // leaves the active rules as they were.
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
        // Text that is not JSON gives a null document, so the one array test refuses both broken
        // text and a JSON object.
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
        // An unknown name, or a GET on "faults", still counts as handled and therefore stays out
        // of the log.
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
    // Logged before the answer is made, so a test can see a request whose answer is still stalled.
    m_log.add(std::move(logged));

    const auto fault = m_faults.match(req.target);
    // A faulted request is routed all the same, so a panel POST has reached m_panel even when its
    // answer is then bent.
    SimAnswer answer = route(req);
    if (fault) {
        answer.makeWhole();
        m_writer.sendWithFault(*fault, std::move(answer), res);
    } else {
        m_writer.send(req, answer, res);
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
        // Reached for live and timeshift addresses, and for films when filmBytes is 0 and
        // m_filmBody was therefore not built.
        return SimAnswer::make(200, std::string(4096, '\x47'), "video/mp2t");
    }
    a.contentType = endsWith(a.filePath, ".mkv") ? "video/x-matroska" : "video/mp4";
    return a;
}

SimAnswer ProviderSim::route(const httplib::Request& req) {
    // The patterns are compiled once and match the whole path: "/movie/user/pass/61.mkv" gives
    // "movie", "user" and "pass". The order of the tests below matters, since several addresses
    // fit more than one of them.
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

    // Comes before the playlist rule, which would answer "/shapes/playlist.m3u" with the
    // catalogue.
    if (p.rfind("/shapes/", 0) == 0) {
        if (auto body = ShapeSamples::find(p, baseUrl())) {
            return SimAnswer::shared(std::move(body),
                                     endsWith(p, ".xml") ? "application/xml" : "audio/x-mpegurl");
        }
    }
    if (p == "/player_api.php") {
        return m_xtream.handle(query);
    }
    // An .m3u8 below /live/ is one channel's HLS playlist and has to fall through. Other playlist
    // names need no credentials, but once the query holds either one, both must match.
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
        // The account's whole guide: large, so made while it is sent, and packed with gzip for
        // a client that accepts it, as panels behind a web server do.
        SimAnswer a;
        a.contentType = "application/xml; charset=utf-8";
        // The function runs after route() has returned, so it captures a pointer to the member,
        // which outlives the server.
        a.piece = [guide = &m_guide](std::size_t i) { return guide->accountXmltvPiece(i); };
        a.pieceCount = m_guide.accountXmltvPieceCount();
        return a;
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
    // Gzip inside gzip: a reader that unpacks once still holds compressed bytes.
    if (p == "/epg/packed-twice.xml") {
        return SimAnswer::make(200, Gzip::compress(*m_guide.xmltvGzip()),
                               "application/octet-stream");
    }
    if (p.rfind("/images/", 0) == 0) {
        return SimAnswer::make(
            200, std::string(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng),
            "image/png");
    }
    if (req.method == "POST") {
        // The "/api" prefix is optional: "/api/device/lookup" and "/device/lookup" reach the same
        // call.
        const std::string panelPath = p.rfind("/api/", 0) == 0 ? p.substr(4) : p;
        if (panelPath.rfind("/device/", 0) == 0) {
            return m_panel.handle(panelPath, req.body);
        }
    }
    // Has to precede the stream patterns, because "/3/movie/100" also fits bareLivePath.
    if (p.rfind("/3/", 0) == 0) {
        return m_tmdb.handle(p, query);
    }
    // Only the segment number m[4] selects data; the channel id m[3] is ignored, as all channels
    // carry the same broadcast.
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
    // Wrong credentials, or media that cannot be broadcast, fall through to media(), which answers
    // 401 or serves the file.
    if (livePath && m_xtream.credentialsMatch(liveUser, livePass)) {
        if (const auto live = liveStream()) {
            if (endsWith(p, ".m3u8")) {
                // A sliding window of segments that moves on with the clock.
                const std::string file = p.substr(p.rfind('/') + 1);
                // Cuts the five characters of ".m3u8", so "12.m3u8" gives "12". The prefix built
                // from it below must keep fitting hlsSegmentPath.
                const std::string id = file.substr(0, file.size() - 5);
                // Time counts from the simulator's construction, so clients asking at the same
                // moment get the same window.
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
    // Read before m_liveMutex is taken, so the two mutexes are never held together.
    const std::string file = mediaFile();
    const std::lock_guard lock(m_liveMutex);
    if (file.empty()) {
        return nullptr;
    }
    if (file != m_liveMedia) {
        // Noted before the remux, so a file that fails is not tried again on each request; the
        // result stays null until the path changes. The lock is held throughout, so parallel first
        // requests wait for one remux.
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
        // The bytes are in memory by now, so the temporary file beside the media goes whether or
        // not the remux worked.
        std::remove(ts.c_str());
    }
    return m_live;
}
