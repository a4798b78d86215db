/*
 * Moves a focus made of a row and an instant through the grid, and scrolls the page and the axis
 * after it. Row changes go through placeRow(), which keeps the row on the page; instant changes go
 * through followTime(), which keeps it on the axis. Cells are not stored but asked from m_cells
 * when needed.
 */
#include "features/guide/GuideFocus.h"

#include "features/guide/GuideDay.h"
#include "features/guide/GuideTimeline.h"

#include <algorithm>

GuideFocus::GuideFocus(RowCells cells, QTimeZone zone)
    : m_cells(std::move(cells)), m_zone(std::move(zone)) {}

void GuideFocus::reset(int rowCount, qint64 from, qint64 to, qint64 time, int row) {
    m_rowCount = std::max(0, rowCount);
    m_from = from;
    m_to = std::max(from, to);
    m_topRow = 0;
    // Both calls clamp against the count and window set above, so they come last.
    placeRow(std::clamp(row, 0, std::max(0, m_rowCount - 1)));
    setTime(time);
}

void GuideFocus::setRowsPerPage(int rows) {
    m_rowsPerPage = std::max(1, rows);
    placeRow(m_row);
}

GuideCell GuideFocus::cell() const {
    if (m_rowCount == 0) {
        return {};
    }
    const QList<GuideCell> cells = m_cells(m_row);
    const int index = GuideTimeline::indexAt(cells, m_time);
    return index >= 0 ? cells.at(index) : GuideCell{};
}

bool GuideFocus::moveRow(int delta) {
    const int target = m_row + delta;
    if (delta == 0 || target < 0 || target >= m_rowCount) {
        return false;
    }
    placeRow(target);
    return true;
}

bool GuideFocus::movePage(int delta) {
    if (m_rowCount == 0) {
        return false;
    }
    const int target = std::clamp(m_row + delta * m_rowsPerPage, 0, m_rowCount - 1);
    if (target == m_row) {
        return false;
    }
    // The page turns as a whole, so the row keeps its place on screen where it can.
    const int offset = m_row - m_topRow;
    // With six rows a page, row 8 under top row 6 goes to row 14 under top row 12. placeRow() then
    // finds it in view and scrolls no further.
    m_topRow = std::clamp(target - offset, 0, std::max(0, m_rowCount - m_rowsPerPage));
    placeRow(target);
    return true;
}

bool GuideFocus::toRow(int row) {
    if (row < 0 || row >= m_rowCount) {
        return false;
    }
    placeRow(row);
    return true;
}

bool GuideFocus::moveCell(int delta) {
    if (m_rowCount == 0 || delta == 0) {
        return false;
    }
    const QList<GuideCell> cells = m_cells(m_row);
    const int index = GuideTimeline::indexAt(cells, m_time);
    const int target = index + (delta > 0 ? 1 : -1);
    if (index < 0 || target < 0 || target >= cells.size()) {
        return false;
    }
    m_time = std::clamp(cells.at(target).start, m_from, std::max(m_from, m_to - 1));
    followTime();
    return true;
}

void GuideFocus::setTime(qint64 time) {
    m_time = std::clamp(time, m_from, std::max(m_from, m_to - 1));
    followTime();
}

void GuideFocus::placeRow(int row) {
    m_row = row;
    // Scrolls by the least that shows the row: from top row 0 with six rows a page, row 6 gives
    // top row 1.
    if (m_row < m_topRow) {
        m_topRow = m_row;
    } else if (m_row >= m_topRow + m_rowsPerPage) {
        m_topRow = m_row - m_rowsPerPage + 1;
    }
    m_topRow = std::clamp(m_topRow, 0, std::max(0, m_rowCount - m_rowsPerPage));
}

void GuideFocus::followTime() {
    if (m_time < m_axisStart || m_time >= axisEnd()) {
        m_axisStart = GuideDay::slotFloor(m_time, m_zone);
    }
    // The axis never shows hours outside the day, unless the day is shorter than the axis.
    const qint64 first = GuideDay::slotFloor(m_from, m_zone);
    const qint64 last = std::max(first, m_to - kAxisSeconds);
    m_axisStart =
        std::clamp(m_axisStart, first, std::max(first, GuideDay::slotFloor(last, m_zone)));
    // Flooring `last` can leave the tail of a window that stops off a half-hour outside: for 23:45
    // the axis ends at 23:30, so 23:40 needs a new start.
    if (m_time >= axisEnd()) {
        m_axisStart = GuideDay::slotFloor(m_time, m_zone);
    }
}
