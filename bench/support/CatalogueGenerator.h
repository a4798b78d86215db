#pragma once

#include "core/utils/Record.h"

#include <QString>

// Deterministic catalogue rows for the store benchmarks: the same seed always gives the same
// names, categories and addresses, so figures from different runs compare.
class CatalogueGenerator {
public:
    explicit CatalogueGenerator(quint32 seed) : m_state(seed) {}

    // `count` rows of one playlist and stream type spread over `groups` categories named
    // "<prefix> <n>"; rows of a category are interleaved the way provider lists are.
    [[nodiscard]] RecordList rows(qint64 playlistId, const QString& streamType, int count,
                                  int groups, const QString& groupPrefix);

    // One word of the name vocabulary (for search terms that are known to occur).
    [[nodiscard]] static QString word(int index);

private:
    quint32 next();

    quint32 m_state;
    qint64 m_serial = 0;
};
