#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The focus inside a grid of `count` elements laid out row by row, `columns` to a row (poster
// grids, tile rows). index() is the focused element in reading order.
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
class FocusGridModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY wrapChanged)
    Q_PROPERTY(int row READ row NOTIFY indexChanged)
    Q_PROPERTY(int column READ column NOTIFY indexChanged)
    Q_PROPERTY(int scrollIndex READ scrollIndex NOTIFY scrollIndexChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    explicit FocusGridModel(int count = 0, int columns = 1, bool wrap = false,
                            QObject* parent = nullptr);

    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool wrap() const { return m_wrap; }
    [[nodiscard]] int row() const { return m_index / m_columns; }
    [[nodiscard]] int column() const { return m_index % m_columns; }
    [[nodiscard]] int rowCount() const { return (m_count + m_columns - 1) / m_columns; }
    // The element the view keeps visible: the focused one, -1 for an empty grid.
    [[nodiscard]] int scrollIndex() const { return m_count > 0 ? m_index : -1; }

    void setCount(int count);
    // At least 1; the focused element stays the same.
    void setColumns(int columns);
    // Clamped into the grid; remembers the element's column.
    void setIndex(int index);
    void setWrap(bool wrap);

    bool moveLeft();
    bool moveRight();
    bool moveUp();
    bool moveDown();

signals:
    void countChanged();
    void columnsChanged();
    void indexChanged();
    void wrapChanged();
    void scrollIndexChanged();

private:
    // The element at the remembered column of `row`, pulled back onto a partial row's end.
    [[nodiscard]] int atRow(int row) const;
    void assignIndex(int index, bool rememberColumn);

    int m_count = 0;
    int m_columns = 1;
    int m_index = 0;
    int m_column = 0;
    bool m_wrap = false;
};
