#pragma once

#include "features/guide/GuideCell.h"

#include <QList>
#include <QTimeZone>

#include <functional>

// Where the guide's focus stands, and how the remote moves it. The focus is a channel row and an
// instant: Up and Down keep the instant and land on whatever cell of the next row holds it, so a
// viewer who went to 21:00 stays at 21:00 from channel to channel; Left and Right step one cell
// and the instant becomes that cell's start. The time axis scrolls to keep the focus in view.
// A false answer means the focus is at that edge and did not move.
class GuideFocus {
public:
    // The cells of a row over the whole window (they must cover it, as GuideTimeline's do).
    using RowCells = std::function<QList<GuideCell>(int row)>;

    static constexpr qint64 kAxisSeconds = 2 * 3600;
    static constexpr int kDefaultRowsPerPage = 6;

    explicit GuideFocus(RowCells cells, QTimeZone zone = QTimeZone::systemTimeZone());

    // A new list of rows or a new day: the focus goes to `row` at `time` (both clamped).
    void reset(int rowCount, qint64 from, qint64 to, qint64 time, int row = 0);
    void setRowsPerPage(int rows);

    [[nodiscard]] int rowCount() const { return m_rowCount; }
    [[nodiscard]] int row() const { return m_row; }
    [[nodiscard]] int topRow() const { return m_topRow; }
    [[nodiscard]] int rowsPerPage() const { return m_rowsPerPage; }
    [[nodiscard]] qint64 time() const { return m_time; }
    [[nodiscard]] qint64 from() const { return m_from; }
    [[nodiscard]] qint64 to() const { return m_to; }
    // The left edge of the axis: a half-hour mark.
    [[nodiscard]] qint64 axisStart() const { return m_axisStart; }
    [[nodiscard]] qint64 axisEnd() const { return m_axisStart + kAxisSeconds; }
    // The focused cell, or a zero cell when there are no rows.
    [[nodiscard]] GuideCell cell() const;

    bool moveRow(int delta);
    bool movePage(int delta);
    bool toRow(int row);
    bool moveCell(int delta);
    // Puts the focus on `time` in the same row (clamped to the window).
    void setTime(qint64 time);

private:
    void placeRow(int row);
    void followTime();

    RowCells m_cells;
    QTimeZone m_zone;
    int m_rowCount = 0;
    int m_row = 0;
    int m_topRow = 0;
    int m_rowsPerPage = kDefaultRowsPerPage;
    qint64 m_from = 0;
    qint64 m_to = 0;
    qint64 m_time = 0;
    qint64 m_axisStart = 0;
};
