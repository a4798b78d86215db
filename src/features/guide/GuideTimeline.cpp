/*
 * Sorts programmes by start and sweeps once across the window, building cells that touch end to
 * end; indexAt() needs that order for its binary search.
 */
#include "features/guide/GuideTimeline.h"

#include <algorithm>
#include <numeric>

QList<GuideCell> GuideTimeline::cells(const QList<Span>& programmes, qint64 from, qint64 to) {
    QList<GuideCell> out;
    if (to <= from) {
        return out;
    }
    // Indexes are sorted instead of the spans, so a cell can point back into the caller's list.
    QList<int> order(programmes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return programmes.at(a).start < programmes.at(b).start; });
    // The window is covered up to `reached`. For a window of 100 to 400 and programmes 100-200 and
    // 150-300, the cells are 100-200, 200-300 and a gap 300-400 with index -1.
    qint64 reached = from;
    for (const int index : order) {
        const Span& span = programmes.at(index);
        if (span.stop <= span.start) {
            continue;
        }
        const qint64 start = std::max(span.start, reached);
        const qint64 stop = std::min(span.stop, to);
        if (stop <= start) {
            continue;
        }
        if (start > reached) {
            out.append(GuideCell{reached, start, -1});
        }
        out.append(GuideCell{start, stop, index});
        reached = stop;
        if (reached >= to) {
            break;
        }
    }
    if (reached < to) {
        out.append(GuideCell{reached, to, -1});
    }
    return out;
}

int GuideTimeline::indexAt(const QList<GuideCell>& cells, qint64 time) {
    // Finds the first cell that stops after `time`, so a time equal to a cell's stop belongs to
    // the next cell.
    const auto it = std::upper_bound(cells.begin(), cells.end(), time,
                                     [](qint64 t, const GuideCell& cell) { return t < cell.stop; });
    if (it == cells.end() || !it->contains(time)) {
        return -1;
    }
    return int(it - cells.begin());
}
