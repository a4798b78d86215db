#pragma once

#include "core/services/CustomEpgProgram.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

// One stored programme: UTC instants and its texts as UTF-8 in the guide's text blocks. A guide
// holds close to a million of these, so they carry no per-field allocation; texts become QStrings
// only when a lookup hands a programme out.
struct EpgEntry {
    qint64 start = 0;
    qint64 stop = 0;
    const char* title = nullptr;
    const char* description = nullptr;
    quint32 titleSize = 0;
    quint32 descriptionSize = 0;
};

// The parsed guide: normalised channel key -> that channel's programmes in file order, keys in
// their order of first appearance. One programme may be listed under two keys. Immutable once
// built, so a finished guide can move between threads and be shared without locks.
class EpgGuide {
public:
    // The stop of a programme whose guide gave none, until closeOpenStops sets it.
    static constexpr qint64 kOpenStop = std::numeric_limits<qint64>::min();

    EpgGuide() = default;
    EpgGuide(const EpgGuide&) = delete;
    EpgGuide& operator=(const EpgGuide&) = delete;
    EpgGuide(EpgGuide&&) noexcept = default;
    EpgGuide& operator=(EpgGuide&&) noexcept = default;

    [[nodiscard]] bool isEmpty() const { return m_keys.isEmpty(); }
    [[nodiscard]] qsizetype keyCount() const { return m_keys.size(); }
    [[nodiscard]] const QStringList& keys() const { return m_keys; }
    [[nodiscard]] qsizetype entryCount() const { return qsizetype(m_entries.size()); }

    // The programme indexes listed under `key`, or null when the key is unknown.
    [[nodiscard]] const std::vector<quint32>* find(const QString& key) const;
    [[nodiscard]] const std::vector<quint32>& listAt(qsizetype keyIndex) const {
        return m_lists[size_t(keyIndex)];
    }
    [[nodiscard]] const EpgEntry& entry(quint32 index) const { return m_entries[index]; }
    [[nodiscard]] CustomEpgProgram program(quint32 index) const;
    [[nodiscard]] QList<CustomEpgProgram> programsFor(const QString& key) const;

    // Building.
    void reserveEntries(qsizetype count);
    int addKey(const QString& key);
    void addToKey(int keyIndex, quint32 entryIndex) {
        m_lists[size_t(keyIndex)].push_back(entryIndex);
    }
    quint32 addEntry(const EpgEntry& entry);
    // Room for `size` bytes of text that lives as long as the guide.
    char* allocateText(qsizetype size);
    // Gives back the unused end of the latest allocation.
    void releaseText(qsizetype unused) {
        m_cursor -= unused;
        m_left += unused;
    }
    // Moves `later` (parsed from text after this guide's text) behind this guide's content.
    void append(EpgGuide&& later);
    // Ends every programme without a stop where the next later programme under its key starts,
    // or `fallbackLength` seconds after its own start when none follows.
    void closeOpenStops(qint64 fallbackLength);

private:
    std::vector<EpgEntry> m_entries;
    bool m_hasOpenStops = false;
    QStringList m_keys;
    QHash<QString, int> m_keyIndex;
    std::vector<std::vector<quint32>> m_lists;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_cursor = nullptr;
    qsizetype m_left = 0;
};
