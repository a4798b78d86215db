/*
 * Keeps one focused position inside a count and answers each move with a new position or a
 * refusal. setIndex() and move() settle the target first and hand it to the virtual assignIndex(),
 * while setCount() writes the index itself.
 */
#include "core/ui/FocusListModel.h"

#include <algorithm>

FocusListModel::FocusListModel(int count, bool wrap, QObject* parent)
    : QObject(parent), m_count(std::max(0, count)), m_wrap(wrap) {}

void FocusListModel::setCount(int count) {
    count = std::max(0, count);
    if (m_count == count) {
        return;
    }
    // Read before the count changes, since scrollIndex() depends on both members: growing from 0
    // to 5 elements keeps the index at 0 but takes the scroll index from -1 to 0.
    const int oldScroll = scrollIndex();
    m_count = count;
    emit countChanged();
    const int index = std::clamp(m_index, 0, std::max(0, m_count - 1));
    if (index != m_index) {
        m_index = index;
        emit indexChanged();
    }
    if (scrollIndex() != oldScroll) {
        emit scrollIndexChanged();
    }
}

void FocusListModel::setIndex(int index) {
    assignIndex(std::clamp(index, 0, std::max(0, m_count - 1)));
}

void FocusListModel::setWrap(bool wrap) {
    if (m_wrap != wrap) {
        m_wrap = wrap;
        emit wrapChanged();
    }
}

bool FocusListModel::move(int delta) {
    if (m_count <= 0) {
        return false;
    }
    if (delta == 0) {
        return true;
    }
    const int target = m_index + delta;
    if (m_wrap) {
        // % keeps the sign of a negative target, hence the added count: with 5 elements, -1 from
        // index 0 gives -1, then 4.
        assignIndex(((target % m_count) + m_count) % m_count);
        return true;
    }
    if ((delta < 0 && m_index == 0) || (delta > 0 && m_index == m_count - 1)) {
        return false;
    }
    assignIndex(std::clamp(target, 0, m_count - 1));
    return true;
}

bool FocusListModel::moveFrom(int from, int delta) {
    setIndex(from);
    return move(delta);
}

void FocusListModel::assignIndex(int index) {
    if (m_index == index) {
        return;
    }
    m_index = index;
    emit indexChanged();
    emit scrollIndexChanged();
}
