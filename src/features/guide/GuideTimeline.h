#pragma once

#include "features/guide/GuideCell.h"

#include <QList>
#include <QtGlobal>

// Lays one channel's programmes out on the guide's time axis. Guides are often untidy: entries out
// of order, programmes that overlap the one before (drawn from the earlier one's stop), entries of
// no or negative length (left out) and hours nobody filled (a gap cell). The row always covers the
// whole window, so every instant of it has exactly one cell.
class GuideTimeline {
public:
    struct Span {
        qint64 start = 0;
        qint64 stop = 0;
    };

    // The cells of [from, to) for `programmes` (indexes into that list), in time order.
    [[nodiscard]] static QList<GuideCell> cells(const QList<Span>& programmes, qint64 from,
                                                qint64 to);
    // The cell of `cells` that holds `time`, or -1.
    [[nodiscard]] static int indexAt(const QList<GuideCell>& cells, qint64 time);
};
