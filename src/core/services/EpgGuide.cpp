#include "core/services/EpgGuide.h"

#include <algorithm>

namespace {
constexpr qsizetype kTextBlockSize = qsizetype(8) << 20;
}

const std::vector<quint32>* EpgGuide::find(const QString& key) const {
    const auto it = m_keyIndex.constFind(key);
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

quint32 EpgGuide::addEntry(const EpgEntry& entry) {
    m_entries.push_back(entry);
    return quint32(m_entries.size() - 1);
}

char* EpgGuide::allocateText(qsizetype size) {
    if (size > m_left) {
        const qsizetype blockSize = std::max(size, kTextBlockSize);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(blockSize)));
        m_cursor = m_blocks.back().get();
        m_left = blockSize;
    }
    char* out = m_cursor;
    m_cursor += size;
    m_left -= size;
    return out;
}

void EpgGuide::append(EpgGuide&& later) {
    const auto offset = quint32(m_entries.size());
    m_entries.insert(m_entries.end(), later.m_entries.begin(), later.m_entries.end());
    for (qsizetype k = 0; k < later.m_keys.size(); ++k) {
        auto& target = m_lists[size_t(addKey(later.m_keys[k]))];
        for (const quint32 i : later.m_lists[size_t(k)]) {
            target.push_back(i + offset);
        }
    }
    for (auto& block : later.m_blocks) {
        m_blocks.push_back(std::move(block));
    }
    later = EpgGuide();
}
