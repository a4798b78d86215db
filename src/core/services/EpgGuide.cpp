/*
 * Keeps programmes in one flat array and lists them per channel key by index, so a programme under
 * two keys is stored once. A key's position in m_keys is also its value in m_keyIndex and the
 * position of its list in m_lists; addKey grows the three together. Texts are placed with
 * allocateText before addEntry stores the pointers to them. Partial guides are joined with append,
 * and closeOpenStops belongs after that, so a stop can come from a programme in a later part.
 */
#include "core/services/EpgGuide.h"

#include "core/utils/LargeBuffer.h"

#include <algorithm>

namespace {
constexpr qsizetype kTextBlockSize = qsizetype(8) << 20;
}

const std::vector<quint32>* EpgGuide::find(const QString& key) const {
    const auto it = m_keyIndex.constFind(key);
    // The pointer leads into m_lists, so adding a new key may invalidate it.
    return it == m_keyIndex.constEnd() ? nullptr : &m_lists[size_t(*it)];
}

CustomEpgProgram EpgGuide::program(quint32 index) const {
    const EpgEntry& e = m_entries[index];
    CustomEpgProgram p;
    p.title = QString::fromUtf8(e.title, qsizetype(e.titleSize));
    p.description = QString::fromUtf8(e.description, qsizetype(e.descriptionSize));
    p.start = e.start;
    p.stop = e.stop;
    return p;
}

QList<CustomEpgProgram> EpgGuide::programsFor(const QString& key) const {
    QList<CustomEpgProgram> out;
    if (const auto* list = find(key)) {
        out.reserve(qsizetype(list->size()));
        for (const quint32 i : *list) {
            out.append(program(i));
        }
    }
    return out;
}

int EpgGuide::addKey(const QString& key) {
    const auto it = m_keyIndex.constFind(key);
    if (it != m_keyIndex.constEnd()) {
        return *it;
    }
    const int index = int(m_keys.size());
    m_keys.append(key);
    m_keyIndex.insert(key, index);
    m_lists.emplace_back();
    return index;
}

void EpgGuide::reserveEntries(qsizetype count) {
    m_entries.reserve(size_t(count));
    LargeBuffer::preferHugePages(m_entries.data(), m_entries.capacity() * sizeof(EpgEntry));
}

quint32 EpgGuide::addEntry(const EpgEntry& entry) {
    m_hasOpenStops = m_hasOpenStops || entry.stop == kOpenStop;
    m_entries.push_back(entry);
    return quint32(m_entries.size() - 1);
}

char* EpgGuide::allocateText(qsizetype size) {
    // A text never spans two blocks: with 100 bytes left, a request for 300 abandons them and
    // opens a new 8 MiB block. A larger request gets a block of exactly its size. Older blocks
    // stay where they are, so pointers already handed out remain valid.
    if (size > m_left) {
        const qsizetype blockSize = std::max(size, kTextBlockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(blockSize)));
        LargeBuffer::preferHugePages(m_blocks.back().get(), size_t(blockSize));
        m_cursor = m_blocks.back().get();
        m_left = blockSize;
    }
    char* out = m_cursor;
    m_cursor += size;
    m_left -= size;
    return out;
}

void EpgGuide::append(EpgGuide&& later) {
    // Taken before the insert, as the shift for the indexes of `later`: with 5 entries here, its
    // entry 2 becomes entry 7.
    const auto offset = quint32(m_entries.size());
    m_entries.insert(m_entries.end(), later.m_entries.begin(), later.m_entries.end());
    m_hasOpenStops = m_hasOpenStops || later.m_hasOpenStops;
    for (qsizetype k = 0; k < later.m_keys.size(); ++k) {
        auto& target = m_lists[size_t(addKey(later.m_keys[k]))];
        for (const quint32 i : later.m_lists[size_t(k)]) {
            target.push_back(i + offset);
        }
    }
    // Only ownership moves; the bytes keep their addresses, so the text pointers copied above
    // still hold.
    for (auto& block : later.m_blocks) {
        m_blocks.push_back(std::move(block));
    }
    later = EpgGuide();
}

void EpgGuide::closeOpenStops(qint64 fallbackLength) {
    if (!m_hasOpenStops) {
        return;
    }
    std::vector<quint32> order;
    for (const std::vector<quint32>& list : m_lists) {
        const bool open = std::any_of(list.begin(), list.end(),
                                      [this](quint32 i) { return m_entries[i].stop == kOpenStop; });
        if (!open) {
            continue;
        }
        order.assign(list.begin(), list.end());
        // Sorts a copy by start, which leaves the lists in file order.
        std::stable_sort(order.begin(), order.end(), [this](quint32 a, quint32 b) {
            return m_entries[a].start < m_entries[b].start;
        });
        for (size_t k = 0; k < order.size(); ++k) {
            EpgEntry& entry = m_entries[order[k]];
            if (entry.stop != kOpenStop) {
                continue;
            }
            entry.stop = entry.start + fallbackLength;
            // Equal starts are passed over. Open programmes at 100, 100 and 160 get the stops 160,
            // 160 and 160 + fallbackLength. A programme listed under two keys is closed by
            // whichever list comes first.
            for (size_t next = k + 1; next < order.size(); ++next) {
                if (m_entries[order[next]].start > entry.start) {
                    entry.stop = m_entries[order[next]].start;
                    break;
                }
            }
        }
    }
    // Listed under no key: nothing to take a stop from.
    for (EpgEntry& entry : m_entries) {
        if (entry.stop == kOpenStop) {
            entry.stop = entry.start + fallbackLength;
        }
    }
    m_hasOpenStops = false;
}
