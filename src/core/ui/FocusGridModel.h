#pragma once

#include "core/ui/FocusListModel.h"

#include <QtQml/qqmlregistration.h>

// The focus inside a grid of `count` elements laid out row by row, `columns` to a row (poster
// grids, tile rows). index() is the focused element in reading order; the count, the index, the
// wrap and the element to scroll into view follow the list's rules (a shrinking grid pulls the
// index back onto its last element).
//
// Rules:
//   * Left/Right move within the row. At the row's edge: unhandled with wrap off; with wrap on
//     the focus continues in reading order (Right at a row's end goes to the next row's start,
//     the very last element to the first, and Left back the same way).
//   * Up/Down keep the column: the column a horizontal move (or setIndex) chose is remembered,
//     and vertical moves aim for it even after passing through a shorter row.
//   * The last row may be partial. Down into it, below a column it does not have, lands on its
//     last element (the column is still remembered, so Up returns to it).
//   * Up from the first row and Down from the last: unhandled with wrap off; with wrap on they
//     reach the same column in the last (or first) row, by the partial-row rule.
// Unhandled moves leave the index as it was, so the screen can pass the key on.
class FocusGridModel : public FocusListModel {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int row READ row NOTIFY indexChanged)
    Q_PROPERTY(int column READ column NOTIFY indexChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    explicit FocusGridModel(int count = 0, int columns = 1, bool wrap = false,
                            QObject* parent = nullptr);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int row() const { return index() / m_columns; }
    [[nodiscard]] int column() const { return index() % m_columns; }
    [[nodiscard]] int rowCount() const { return (count() + m_columns - 1) / m_columns; }

    // At least 1; the focused element stays the same.
    void setColumns(int columns);

    bool moveLeft();
    bool moveRight();
    bool moveUp();
    bool moveDown();

signals:
    void columnsChanged();

protected:
    // A chosen element (setIndex, a horizontal move) becomes the remembered column.
    void assignIndex(int index) override;

private:
    // The element at the remembered column of `row`, pulled back onto a partial row's end.
    [[nodiscard]] int atRow(int row) const;
    // A vertical move: the remembered column stays what it was.
    void moveToRow(int row);

    int m_columns = 1;
    int m_column = 0;
};
