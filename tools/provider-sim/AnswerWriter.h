#pragma once

#include "FaultRules.h"
#include "LiveStream.h"
#include "SimAnswer.h"

#include <atomic>
#include <functional>
#include <memory>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// Sends what an endpoint answers over HTTP: as it is (a body, a file with byte ranges, or the
// endless live broadcast), or bent by a fault (an error page, a slow, dripping, stalled, cut or
// oversized answer, a broken body, a redirect). Paced answers end once the simulator stops.
class AnswerWriter {
public:
    // The live broadcast of the media clip, or null when there is none.
    using LiveSource = std::function<std::shared_ptr<const LiveStream>()>;

    AnswerWriter(const std::atomic<bool>& stopping, LiveSource live);

    // A byte range that ends past the answer is served up to its last byte.
    void send(const httplib::Request& req, const SimAnswer& answer, httplib::Response& res);
    void sendWithFault(const Fault& fault, SimAnswer answer, httplib::Response& res);

private:
    void write(const SimAnswer& answer, httplib::Response& res);
    // A pieced answer as it is made, packed with gzip when `packed`.
    void writePieces(const SimAnswer& answer, httplib::Response& res, bool packed);
    // Sends the broadcast at its own pace; a live fault (`cut`) ends it after its time.
    void serveLive(httplib::Response& res, const Fault* cut);
    // Sleeps up to `millis`; false when the simulator is stopping.
    bool pause(int millis) const;

    const std::atomic<bool>& m_stopping;
    LiveSource m_live;
};
