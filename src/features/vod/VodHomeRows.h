#pragma once

#include "core/ui/FocusListModel.h"
#include "core/utils/Record.h"
#include "features/vod/MoviesHomeRows.h"

#include <QVariantList>

#include <optional>

// The Home rows of a catalogue area as the view draws them, and the focus among their tiles.
// A tile is addressed by one index, row * columns + column (the "home" area's focus index).
// Rows differ in length: Left/Right move along a row, Up/Down reach the same column in the
// other row, or its last tile where that row is shorter.
class VodHomeRows {
public:
    explicit VodHomeRows(int columns) : m_columns(columns) {}

    // The catalogue's rows; the tiles the view draws are made again.
    void setRows(const HomeRows& rows);
    // One entry per row: {"title", "tiles"}, each tile a VodTile.
    [[nodiscard]] const QVariantList& tiles() const { return m_tiles; }

    [[nodiscard]] int indexOf(int row, int column) const { return row * m_columns + column; }
    // The record of a tile, or null when there is none there.
    [[nodiscard]] const Record* at(int row, int column) const;
    [[nodiscard]] const Record* at(int index) const;
    // The tile holding `record`, or -1.
    [[nodiscard]] int find(const Record& record) const;

    // From the tile at `index`, one tile along its row (`delta` -1 or +1) or one row up or down:
    // the tile reached, or nothing at the edge.
    [[nodiscard]] std::optional<int> moveAlong(int index, int delta);
    [[nodiscard]] std::optional<int> moveAcross(int index, int delta);

private:
    [[nodiscard]] int rowLength(int row) const;

    int m_columns;
    HomeRows m_rows;
    QVariantList m_tiles;
    FocusListModel m_rowFocus;
    FocusListModel m_tileFocus;
};
