/*
 * Holds raw answer bodies in memory with their storing times, and judges their age by the clock it
 * was given. Expiry is only tested on lookup: an expired entry keeps its place until it is
 * overwritten or evicted.
 */
#include "features/vod/ProviderInfoCache.h"

#include "core/app/AppContainer.h"
#include "core/utils/Clock.h"

ProviderInfoCache::ProviderInfoCache(AppContainer& container)
    : ProviderInfoCache(container.clock()) {}

ProviderInfoCache::ProviderInfoCache(Clock& clock) : m_clock(&clock) {}

QString ProviderInfoCache::keyOf(const QString& server, const QString& user,
                                 const QString& action, const QString& id) {
    // The separator keeps neighbouring parts apart: without it "ab" + "c" and "a" + "bc" would
    // give the same key.
    return server + QLatin1Char('\n') + user + QLatin1Char('\n') + action + QLatin1Char('\n') +
           id;
}

std::optional<QByteArray> ProviderInfoCache::find(const QString& key) const {
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend() || m_clock->nowMs() - it->storedAtMs > kKeepMs) {
        return std::nullopt;
    }
    return it->body;
}

void ProviderInfoCache::store(const QString& key, QByteArray body) {
    const qint64 now = m_clock->nowMs();
    // Overwriting a known key needs no room, so nothing is evicted for it.
    if (!m_entries.contains(key) && m_entries.size() >= kMaxEntries) {
        // The oldest answer makes room; a details screen rarely goes back that far.
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->storedAtMs < oldest->storedAtMs) {
                oldest = it;
            }
        }
        m_entries.erase(oldest);
    }
    m_entries.insert(key, Entry{std::move(body), now});
}
