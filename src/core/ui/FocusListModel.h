#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The focus inside one list of `count` elements: which element is focused and where a move
// takes it. A screen keeps one per list-shaped focus area and mirrors index() into its
// focusIndex; the view binds to scrollIndex to bring the focused element into view.
//
// Edges: with wrap off (the ten-foot default) a move past either end is unhandled and the index
// stays, so the key can go on to the screen (Up from the first row reaching the search field);
// a longer jump (a page) that would pass the end stops at the end and is handled. With wrap on
// every move is handled and lands modulo `count`.
class FocusListModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY wrapChanged)
    Q_PROPERTY(int scrollIndex READ scrollIndex NOTIFY scrollIndexChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    explicit FocusListModel(int count = 0, bool wrap = false, QObject* parent = nullptr);

    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool wrap() const { return m_wrap; }
    // The element the view should keep visible: the focused one, or -1 for an empty list.
    [[nodiscard]] int scrollIndex() const { return m_count > 0 ? m_index : -1; }

    // A shrinking list pulls the index back onto its last element.
    void setCount(int count);
    // Clamped into the list (0 for an empty list).
    void setIndex(int index);
    void setWrap(bool wrap);

    // Moves by `delta` elements (negative is up/left). Returns false when the move was refused
    // at an edge, true when the index changed or the move was absorbed.
    bool move(int delta);
    // A key table's move: from `from` (the screen's focus index, which a tap or the screen may
    // have set since the last move) by `delta`, as move() does.
    bool moveFrom(int from, int delta);
    [[nodiscard]] bool atFirst() const { return m_index <= 0; }
    [[nodiscard]] bool atLast() const { return m_index >= m_count - 1; }

signals:
    void countChanged();
    void indexChanged();
    void wrapChanged();
    void scrollIndexChanged();

protected:
    // Every chosen index (setIndex, move) passes here, already inside the list: a grid remembers
    // its column on the way. A shrinking list pulls the index back without it.
    virtual void assignIndex(int index);

private:
    int m_count = 0;
    int m_index = 0;
    bool m_wrap = false;
};
