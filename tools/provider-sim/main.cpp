/*
 * Turns the command line into a ProviderSimConfig, runs a ProviderSim built from it and keeps the
 * process alive until SIGINT or SIGTERM. Options are applied strictly left to right, and media
 * generation runs during that pass, before the simulator exists. Fault rules are parsed before the
 * server starts, so a bad rule ends the program without listening. Exit status is 2 for bad
 * arguments or fault rules, 1 when media generation or listening fails, and 0 after a signalled
 * stop.
 */
#include "ProviderSim.h"
#include "TestMedia.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The only state shared with the signal handler; volatile sig_atomic_t is a type a handler may
// portably write.
volatile std::sig_atomic_t g_quit = 0;

void onSignal(int) {
    g_quit = 1;
}

// Being noreturn lets number() and the value lambda call it without returning a value afterwards.
[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: provider-sim [--port P] [--live N] [--movies N] [--series N]\n"
        "                    [--faults RULES] [--media FILE | --generate-media FILE]\n"
        "                    [--media-seconds N (with --generate-media; default 5)] [--hostile]\n"
        "                    [--film-bytes N (films and episodes without media)]\n"
        "                    [--user U] [--pass P]\n"
        "                    [--guide-days N] [--guide-channels N] [--prerender]\n"
        "faults: pattern=action[,pattern=action...]; actions: NNN, unauthorized, html,\n"
        "        slow:MS, stall[:MS], drip:MS, truncate[:N], malformed, empty, gzip,\n"
        "        redirect:URL, cut[:N], object, noauth, huge[:N], gzipbomb[:N],\n"
        "        liveend:MS, livereset:MS, livestall:MS; a pattern ending in $ ends the request\n"
        "--hostile: the first live names, a category and three logos are what an attacker sends\n"
        "live addresses broadcast the media clip endlessly (MPEG-TS; .m3u8: HLS)\n");
    std::exit(2);
}

int number(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Rejects text with no digits, trailing characters and negatives: "12x" leaves end at 'x', and
    // "" leaves end equal to text.
    if (end == text || *end != '\0' || v < 0) {
        usage();
    }
    return static_cast<int>(v);
}

} // namespace

int main(int argc, char** argv) {
    ProviderSimConfig config;
    int port = 0;
    std::string faults;
    bool prerender = false;
    int mediaSeconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing i, so with "--port 8080" the loop resumes after
        // 8080. Whatever follows is taken as the value, even if it looks like an option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage();
            }
            return argv[++i];
        };
        if (arg == "--port") {
            port = number(value());
        } else if (arg == "--live") {
            config.liveCount = number(value());
        } else if (arg == "--movies") {
            config.movieCount = number(value());
        } else if (arg == "--series") {
            config.seriesCount = number(value());
        } else if (arg == "--faults") {
            faults = value();
        } else if (arg == "--media") {
            config.mediaFile = value();
        } else if (arg == "--film-bytes") {
            config.filmBytes = static_cast<std::size_t>(number(value()));
        } else if (arg == "--media-seconds") {
            mediaSeconds = number(value());
        } else if (arg == "--generate-media") {
            config.mediaFile = value();
            // Runs at once with the length read so far, so --media-seconds takes effect only when
            // it comes before --generate-media.
            if (!TestMedia::generate(config.mediaFile, mediaSeconds)) {
                std::fprintf(stderr, "provider-sim: ffmpeg could not write %s\n",
                             config.mediaFile.c_str());
                return 1;
            }
        } else if (arg == "--user") {
            config.username = value();
        } else if (arg == "--pass") {
            config.password = value();
        } else if (arg == "--guide-days") {
            config.guideDays = number(value());
        } else if (arg == "--guide-channels") {
            config.guideChannelLimit = number(value());
        } else if (arg == "--prerender") {
            prerender = true;
        } else if (arg == "--hostile") {
            config.hostile = true;
        } else {
            usage();
        }
    }

    ProviderSim sim(config);
    std::string error;
    if (!faults.empty() && !sim.faults().parse(faults, &error)) {
        std::fprintf(stderr, "provider-sim: %s\n", error.c_str());
        return 2;
    }
    if (!sim.start(port)) {
        std::fprintf(stderr, "provider-sim: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("listening on %s\n", sim.baseUrl().c_str());
    // Piped stdout is normally fully buffered; without the flush, a parent process waiting for
    // this line might not see it.
    std::fflush(stdout);
    if (prerender) {
        sim.prerender();
        std::printf("catalogue ready\n");
        std::fflush(stdout);
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The handler only sets the flag, so the actual shutdown happens here on the main thread,
    // within about 100 ms of the signal.
    while (!g_quit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sim.stop();
    return 0;
}
