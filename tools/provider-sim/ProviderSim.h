#pragma once

#include "AnswerWriter.h"
#include "FaultRules.h"
#include "GuideRenderer.h"
#include "LiveStream.h"
#include "PanelState.h"
#include "PlaylistRenderer.h"
#include "ProviderSimConfig.h"
#include "RequestLog.h"
#include "SimCatalogue.h"
#include "TmdbApi.h"
#include "XtreamApi.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

struct SimAnswer;

// A simulated IPTV provider, web panel and TMDb on 127.0.0.1, for tests, benchmarks and demos.
// Requests are answered on the server's own threads, so a caller's event loop and a deliberately
// slow answer never block each other. Every accessor is safe to use while it runs.
//
//   ProviderSim sim({.liveCount = 100});
//   sim.start();                        // port 0: any free port
//   sim.faults().parse("get.php=404");
//   ... request sim.baseUrl() + "/player_api.php?username=user&password=pass" ...
//   sim.requestLog().matching("player_api.php");
class ProviderSim {
public:
    explicit ProviderSim(ProviderSimConfig config = {});
    ~ProviderSim();
    ProviderSim(const ProviderSim&) = delete;
    ProviderSim& operator=(const ProviderSim&) = delete;

    // Binds 127.0.0.1:`port` (0 = any free port) and starts serving; false when it cannot bind.
    bool start(int port = 0);
    // Ends every answer in progress (stalled ones included) and stops listening.
    void stop();

    [[nodiscard]] int port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    [[nodiscard]] std::string baseUrl() const;
    [[nodiscard]] const ProviderSimConfig& config() const { return m_config; }

    [[nodiscard]] FaultRules& faults() { return m_faults; }
    [[nodiscard]] RequestLog& requestLog() { return m_log; }
    [[nodiscard]] PanelState& panel() { return m_panel; }
    [[nodiscard]] const SimCatalogue& catalogue() const { return m_catalogue; }
    [[nodiscard]] const GuideRenderer& guide() const { return m_guide; }
    [[nodiscard]] const PlaylistRenderer& playlist() const { return m_playlist; }

    // Scripts drive a running simulator through these addresses, which are neither logged nor
    // subject to faults: POST <prefix>faults (body: rule text, replacing every rule; empty clears),
    // POST <prefix>panel (body: JSON array of panel playlists), GET <prefix>panel.
    static constexpr const char* kControlPrefix = "/_sim/";

    // The file served for every stream address (empty: a short placeholder body).
    void setMediaFile(const std::string& path);
    [[nodiscard]] std::string mediaFile() const;

    // Renders the large answers now rather than on their first request.
    void prerender() const;

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    // Answers a control request; false when `req` is not one.
    bool control(const httplib::Request& req, httplib::Response& res);
    [[nodiscard]] SimAnswer route(const httplib::Request& req);
    // `film`: a film's or an episode's address, which is a file of its own size.
    [[nodiscard]] SimAnswer media(const std::string& user, const std::string& pass,
                                  bool film = false) const;
    // The live broadcast of the media clip, made on first use; null when the media cannot be
    // broadcast (no media, or not a video), in which case live addresses serve the file.
    [[nodiscard]] std::shared_ptr<const LiveStream> liveStream() const;

    ProviderSimConfig m_config;
    std::shared_ptr<const std::string> m_filmBody;
    SimCatalogue m_catalogue;
    GuideRenderer m_guide;
    PlaylistRenderer m_playlist;
    XtreamApi m_xtream;
    TmdbApi m_tmdb;
    PanelState m_panel;
    FaultRules m_faults;
    RequestLog m_log;

    mutable std::mutex m_mediaMutex;
    std::string m_mediaFile;
    mutable std::mutex m_liveMutex;
    mutable std::shared_ptr<const LiveStream> m_live;
    mutable std::string m_liveMedia; // the media file m_live was made from
    std::chrono::steady_clock::time_point m_startedAt = std::chrono::steady_clock::now();

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    AnswerWriter m_writer;
    int m_port = 0;
};
