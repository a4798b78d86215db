/*
 * Keeps one focused index inside a grid and derives row and column from it. The moves and
 * setIndex() pick a target and pass it to assignIndex(), which stores and announces it. Horizontal
 * moves also renew m_column, the column that vertical moves aim for through atRow().
 */
#include "core/ui/FocusGridModel.h"

#include <algorithm>

FocusGridModel::FocusGridModel(int count, int columns, bool wrap, QObject* parent)
    : QObject(parent), m_count(std::max(0, count)), m_columns(std::max(1, columns)), m_wrap(wrap) {}

void FocusGridModel::setCount(int count) {
    count = std::max(0, count);
    if (m_count == count) {
        return;
    }
    const int oldScroll = scrollIndex();
    m_count = count;
    emit countChanged();
    const int index = std::clamp(m_index, 0, std::max(0, m_count - 1));
    if (index != m_index) {
        m_index = index;
        emit indexChanged();
    }
    // Compared separately because growing from empty leaves the index at 0 yet takes scrollIndex
    // from -1 to 0.
    if (scrollIndex() != oldScroll) {
        emit scrollIndexChanged();
    }
}

void FocusGridModel::setColumns(int columns) {
    columns = std::max(1, columns);
    if (m_columns == columns) {
        return;
    }
    m_columns = columns;
    // A remembered column beyond the new width would make atRow() spill into the following row.
    m_column = m_index % m_columns;
    emit columnsChanged();
    // Same element, but its row and column changed.
    emit indexChanged();
}

void FocusGridModel::setIndex(int index) {
    assignIndex(std::clamp(index, 0, std::max(0, m_count - 1)), true);
}

void FocusGridModel::setWrap(bool wrap) {
    if (m_wrap != wrap) {
        m_wrap = wrap;
        emit wrapChanged();
    }
}

bool FocusGridModel::moveLeft() {
    if (m_count <= 0) {
        return false;
    }
    if (column() > 0) {
        assignIndex(m_index - 1, true);
        return true;
    }
    if (!m_wrap) {
        return false;
    }
    assignIndex(m_index > 0 ? m_index - 1 : m_count - 1, true);
    return true;
}

bool FocusGridModel::moveRight() {
    if (m_count <= 0) {
        return false;
    }
    // The second test makes the last element of a partial row count as a row end.
    if (column() < m_columns - 1 && m_index + 1 < m_count) {
        assignIndex(m_index + 1, true);
        return true;
    }
    if (!m_wrap) {
        return false;
    }
    assignIndex((m_index + 1) % m_count, true);
    return true;
}

bool FocusGridModel::moveUp() {
    if (m_count <= 0) {
        return false;
    }
    if (row() > 0) {
        assignIndex(atRow(row() - 1), false);
        return true;
    }
    if (!m_wrap) {
        return false;
    }
    assignIndex(atRow(rowCount() - 1), false);
    return true;
}

bool FocusGridModel::moveDown() {
    if (m_count <= 0) {
        return false;
    }
    if (row() < rowCount() - 1) {
        assignIndex(atRow(row() + 1), false);
        return true;
    }
    if (!m_wrap) {
        return false;
    }
    assignIndex(atRow(0), false);
    return true;
}

int FocusGridModel::atRow(int row) const {
    // With 12 elements in 5 columns and column 4 remembered, row 2 gives min(14, 11) = 11; moving
    // up from there gives 9.
    return std::min(row * m_columns + m_column, m_count - 1);
}

void FocusGridModel::assignIndex(int index, bool rememberColumn) {
    // Done before the early return, so choosing the element already focused still resets the
    // column to aim for.
    if (rememberColumn) {
        m_column = index % m_columns;
    }
    if (m_index == index) {
        return;
    }
    m_index = index;
    emit indexChanged();
    emit scrollIndexChanged();
}
