#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a simulated endpoint answers, before faults are applied.
struct SimAnswer {
    int status = 200;
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    // When set, the answer is this file, served with byte ranges.
    std::string filePath;
    // When set, the answer is the endless live broadcast of the media clip.
    bool endless = false;
    // When set, the body is made piece by piece while it is sent (no length announced, so the
    // server compresses it when the request accepts gzip); a fault gets it made whole first.
    std::function<std::string(std::size_t)> piece;
    std::size_t pieceCount = 0;

    [[nodiscard]] bool isPieced() const { return static_cast<bool>(piece); }
    // The pieced body as one text (what a fault bends).
    void makeWhole() {
        if (!piece) {
            return;
        }
        std::string whole;
        for (std::size_t i = 0; i < pieceCount; ++i) {
            whole += piece(i);
        }
        body = std::make_shared<const std::string>(std::move(whole));
        piece = nullptr;
    }

    [[nodiscard]] bool isJson() const { return contentType.rfind("application/json", 0) == 0; }

    static SimAnswer make(int status, std::string body, std::string contentType) {
        SimAnswer a;
        a.status = status;
        a.body = std::make_shared<const std::string>(std::move(body));
        a.contentType = std::move(contentType);
        return a;
    }
    static SimAnswer json(std::string body, int status = 200) {
        return make(status, std::move(body), "application/json");
    }
    static SimAnswer shared(std::shared_ptr<const std::string> body, std::string contentType) {
        SimAnswer a;
        a.body = std::move(body);
        a.contentType = std::move(contentType);
        return a;
    }
};
