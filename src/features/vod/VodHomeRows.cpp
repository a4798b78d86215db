/*
 * Keeps the Home rows, prepares their tiles for the view and works out where a focus move lands. A
 * position is a single number that division by m_columns splits into row and column; records past
 * m_columns in a row have no position.
 */
#include "features/vod/VodHomeRows.h"

#include "features/vod/VodTile.h"

#include <QVariantMap>

#include <algorithm>

void VodHomeRows::setRows(const HomeRows& rows) {
    m_rows = rows;
    m_rowFocus.setCount(static_cast<int>(m_rows.size()));
    m_tiles.clear();
    for (const auto& [title, records] : m_rows) {
        QVariantList tiles;
        for (const Record& r : records) {
            tiles.append(VodTile::tile(r));
        }
        m_tiles.append(
            QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("tiles"), tiles}});
    }
}

int VodHomeRows::rowLength(int row) const {
    if (row < 0 || row >= m_rows.size()) {
        return 0;
    }
    return static_cast<int>(m_rows.at(row).second.size());
}

// The pointer leads into m_rows, so it must not be kept across setRows. A row out of range has
// length 0 and fails the column test.
const Record* VodHomeRows::at(int row, int column) const {
    if (column < 0 || column >= std::min(m_columns, rowLength(row))) {
        return nullptr;
    }
    return &m_rows.at(row).second.at(column);
}

const Record* VodHomeRows::at(int index) const {
    return index < 0 ? nullptr : at(index / m_columns, index % m_columns);
}

int VodHomeRows::find(const Record& record) const {
    for (int r = 0; r < m_rows.size(); ++r) {
        const qsizetype c = m_rows.at(r).second.indexOf(record);
        // A match past the last column does not end the search: a later row may hold the same
        // record within reach.
        if (c >= 0 && c < m_columns) {
            return indexOf(r, static_cast<int>(c));
        }
    }
    return -1;
}

std::optional<int> VodHomeRows::moveAlong(int index, int delta) {
    const int row = index / m_columns;
    m_tileFocus.setCount(std::min(m_columns, rowLength(row)));
    if (!m_tileFocus.moveFrom(index % m_columns, delta)) {
        return std::nullopt;
    }
    return indexOf(row, m_tileFocus.index());
}

std::optional<int> VodHomeRows::moveAcross(int index, int delta) {
    if (!m_rowFocus.moveFrom(index / m_columns, delta)) {
        return std::nullopt;
    }
    const int row = m_rowFocus.index();
    const int length = std::min(m_columns, rowLength(row));
    // Without this an empty row would give column -1, a position in the row before.
    if (length == 0) {
        return std::nullopt;
    }
    // With 6 columns, index 10 is column 4; moving to row 2 with 3 records gives min(4, 2) = 2, so
    // index 14.
    return indexOf(row, std::min(index % m_columns, length - 1));
}
