/*
 * Moves a focus index through a grid laid out row by row over a flat list. Sideways moves step the
 * index and record its column in m_column; vertical moves aim for that remembered column. Each
 * move returns false when the focus cannot go that way, which happens only without wrapping or in
 * an empty grid.
 */
#include "core/ui/FocusGridModel.h"

#include <algorithm>

FocusGridModel::FocusGridModel(int count, int columns, bool wrap, QObject* parent)
    : FocusListModel(count, wrap, parent), m_columns(std::max(1, columns)) {}

void FocusGridModel::setColumns(int columns) {
    // At least one column, because the index is taken modulo this number.
    columns = std::max(1, columns);
    if (m_columns == columns) {
        return;
    }
    m_columns = columns;
    m_column = index() % m_columns;
    emit columnsChanged();
    // Same element, but its row and column changed.
    emit indexChanged();
}

bool FocusGridModel::moveLeft() {
    if (count() <= 0) {
        return false;
    }
    if (column() > 0) {
        assignIndex(index() - 1);
        return true;
    }
    if (!wrap()) {
        return false;
    }
    // Wrapping left continues at the end of the previous row, and from the first element at the
    // last one.
    assignIndex(index() > 0 ? index() - 1 : count() - 1);
    return true;
}

bool FocusGridModel::moveRight() {
    if (count() <= 0) {
        return false;
    }
    if (column() < m_columns - 1 && index() + 1 < count()) {
        assignIndex(index() + 1);
        return true;
    }
    if (!wrap()) {
        return false;
    }
    assignIndex((index() + 1) % count());
    return true;
}

bool FocusGridModel::moveUp() {
    if (count() <= 0) {
        return false;
    }
    if (row() > 0) {
        moveToRow(row() - 1);
        return true;
    }
    if (!wrap()) {
        return false;
    }
    moveToRow(rowCount() - 1);
    return true;
}

bool FocusGridModel::moveDown() {
    if (count() <= 0) {
        return false;
    }
    if (row() < rowCount() - 1) {
        moveToRow(row() + 1);
        return true;
    }
    if (!wrap()) {
        return false;
    }
    moveToRow(0);
    return true;
}

int FocusGridModel::atRow(int row) const {
    // With 10 elements in 4 columns and column 3 remembered, row 2 gives min(11, 9) = 9, the last
    // element.
    return std::min(row * m_columns + m_column, count() - 1);
}

void FocusGridModel::moveToRow(int row) {
    // The base version is called so that m_column survives a short row: in that grid, going from 7
    // down to 9 and up again returns to 7.
    FocusListModel::assignIndex(atRow(row));
}

void FocusGridModel::assignIndex(int index) {
    m_column = index % m_columns;
    FocusListModel::assignIndex(index);
}
