#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

// One request as the simulator received it. Header names are lower-cased; query values are
// percent-decoded (a repeated name keeps its last value).
struct LoggedRequest {
    std::string method;
    std::string path;
    std::string target; // path and query exactly as sent
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> headers;
    std::string body;

    [[nodiscard]] std::string header(const std::string& lowerName) const {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
    [[nodiscard]] std::string param(const std::string& name) const {
        const auto it = query.find(name);
        return it == query.end() ? std::string() : it->second;
    }
};

// Every request the simulator answered, in arrival order; safe to read from any thread.
class RequestLog {
public:
    void add(LoggedRequest request);
    void clear();
    [[nodiscard]] std::vector<LoggedRequest> entries() const;
    // Requests whose path contains `pathPart` (all when empty).
    [[nodiscard]] std::vector<LoggedRequest> matching(const std::string& pathPart) const;
    [[nodiscard]] std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<LoggedRequest> m_entries;
};
