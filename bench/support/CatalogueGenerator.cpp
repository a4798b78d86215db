/*
 * Builds catalogue records from a small pseudo-random generator and a fixed word list. Each row
 * draws two words and a category, while a running serial number makes its name and addresses
 * distinct. Generator state and serial both carry over between calls, so the output depends on the
 * seed and on the calls made before.
 */
#include "support/CatalogueGenerator.h"

#include <array>

namespace {

constexpr std::array<const char*, 24> kWords = {
    "Night",  "River",  "Storm",   "Golden", "Silent", "Empire", "Lost",    "City",
    "Shadow", "Winter", "Fire",    "Ocean",  "Last",   "Secret", "Wild",    "Star",
    "Iron",   "Dragon", "Journey", "Broken", "Hidden", "Summer", "Kingdom", "Edge",
};

} // namespace

// The unsigned multiplication wraps at 2^32, which is the generator's modulus.
quint32 CatalogueGenerator::next() {
    // Numerical Recipes LCG: cheap and identical everywhere.
    m_state = m_state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat quickly, so they are dropped before callers take
    // a remainder. State 7 becomes 1025555898 and returns 4006077.
    return m_state >> 8;
}

QString CatalogueGenerator::word(int index) {
    // Wraps past the end of the list: index 25 gives "River", as index 1 does.
    return QString::fromLatin1(kWords[static_cast<size_t>(index) % kWords.size()]);
}

RecordList CatalogueGenerator::rows(qint64 playlistId, const QString& streamType, int count,
                                    int groups, const QString& groupPrefix) {
    RecordList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        ++m_serial;
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(word(static_cast<int>(next() % kWords.size())),
                                      word(static_cast<int>(next() % kWords.size())))
                                 .arg(m_serial);
        // `groups` must be above zero; the categories are numbered from 0 to groups - 1.
        const QString group = QStringLiteral("%1 %2").arg(groupPrefix).arg(next() % groups);
        out.append(Record{
            {QStringLiteral("playlist_id"), QVariant::fromValue<qint64>(playlistId)},
            {QStringLiteral("name"), name},
            {QStringLiteral("stream_url"),
             QStringLiteral("http://provider.test/%1/%2.ts").arg(streamType).arg(m_serial)},
            {QStringLiteral("logo_url"),
             QStringLiteral("http://img.provider.test/%1.jpg").arg(m_serial)},
            {QStringLiteral("group_title"), group},
            {QStringLiteral("stream_type"), streamType},
        });
    }
    return out;
}
