/*
 * Keeps received requests in arrival order behind one mutex, which each method holds for its whole
 * body.
 */
#include "RequestLog.h"

void RequestLog::add(LoggedRequest request) {
    const std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(request));
}

void RequestLog::clear() {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::vector<LoggedRequest> RequestLog::entries() const {
    const std::lock_guard lock(m_mutex);
    // The copy is made before the lock is released, so a caller can walk it while server threads
    // keep adding.
    return m_entries;
}

std::vector<LoggedRequest> RequestLog::matching(const std::string& pathPart) const {
    const std::lock_guard lock(m_mutex);
    std::vector<LoggedRequest> out;
    for (const auto& r : m_entries) {
        if (pathPart.empty() || r.path.find(pathPart) != std::string::npos) {
            out.push_back(r);
        }
    }
    return out;
}

std::size_t RequestLog::size() const {
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}
