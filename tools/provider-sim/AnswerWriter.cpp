#include "AnswerWriter.h"

#include "ErrorPage.h"
#include "Gzip.h"
#include "GzipStream.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace {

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

AnswerWriter::AnswerWriter(const std::atomic<bool>& stopping, LiveSource live)
    : m_stopping(stopping), m_live(std::move(live)) {}

void AnswerWriter::send(const httplib::Request& req, const SimAnswer& answer,
                        httplib::Response& res) {
    if (!req.ranges.empty() && !answer.endless && !answer.isPieced()) {
        clampRanges(req, sizeOf(answer));
    }
    if (answer.isPieced()) {
        writePieces(answer, res,
                    req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos);
        return;
    }
    write(answer, res);
}

void AnswerWriter::writePieces(const SimAnswer& answer, httplib::Response& res, bool packed) {
    struct Progress {
        std::size_t next = 0;
        std::unique_ptr<GzipStream> gzip;
    };
    auto progress = std::make_shared<Progress>();
    if (packed) {
        progress->gzip = std::make_unique<GzipStream>();
        res.set_header("Content-Encoding", "gzip");
    }
    // The server packs nothing itself: the content type is one it leaves alone.
    res.set_chunked_content_provider(
        answer.contentType, [piece = answer.piece, count = answer.pieceCount,
                             progress](std::size_t, httplib::DataSink& sink) {
            while (progress->next < count) {
                std::string text = piece(progress->next++);
                if (progress->gzip) {
                    text = progress->gzip->pack(text, progress->next == count);
                }
                if (!text.empty()) {
                    return sink.write(text.data(), text.size());
                }
            }
            sink.done();
            return true;
        });
}

bool AnswerWriter::pause(int millis) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (std::chrono::steady_clock::now() < until) {
        if (m_stopping) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !m_stopping;
}

void AnswerWriter::serveLive(httplib::Response& res, const Fault* cut) {
    const auto live = m_live();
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

void AnswerWriter::write(const SimAnswer& answer, httplib::Response& res) {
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
    if (answer.isPieced()) {
        writePieces(answer, res, false);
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

void AnswerWriter::sendWithFault(const Fault& fault, SimAnswer answer, httplib::Response& res) {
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
    case Fault::Kind::GzipCut: {
        // A packing web server whose connection to the panel broke part-way through.
        std::string packed = Gzip::compress(*answer.body);
        packed.resize(std::min(fault.bytes == 0 ? packed.size() / 2 : fault.bytes, packed.size()));
        SimAnswer gz = SimAnswer::make(answer.status, std::move(packed), answer.contentType);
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
