/*
 * Turns edits of the search text into at most one pending query and publishes its results. Each
 * change of the text restarts a short timer; when it fires, run awaits the query and stores the
 * list. A generation counter, raised by run and by leave, lets an answer that comes too late be
 * recognised and dropped.
 */
#include "features/live_tv/LiveTvSearch.h"

#include "core/utils/FavoriteMark.h"

#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QPointer>

LiveTvSearch::LiveTvSearch(Clock& clock, Query query, QObject* parent)
    : QObject(parent), m_clock(clock), m_query(std::move(query)) {}

// The timer's callback uses this object, so it must not outlive it.
LiveTvSearch::~LiveTvSearch() {
    cancelTimer();
}

void LiveTvSearch::cancelTimer() {
    if (m_timer != 0) {
        m_clock.cancel(m_timer);
        m_timer = 0;
    }
}

void LiveTvSearch::setText(const QString& text, int cursor) {
    const int caret = cursor < 0 ? int(text.size()) : std::min(cursor, int(text.size()));
    // A report with the same text only moves the caret; it neither restarts the timer nor repeats
    // the search.
    if (m_text == text) {
        m_cursor = caret;
        return;
    }
    m_text = text;
    m_cursor = caret;
    // The old offsets belong to the previous text and could make deleteChar remove the wrong part.
    m_selectionStart = m_selectionEnd = -1;
    emit textChanged();

    cancelTimer();
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        leave();
        return;
    }
    m_timer = m_clock.start(kDebounceMs, this, [this, query] {
        // Cleared first, so that a later cancelTimer does not cancel a timer that has already
        // fired.
        m_timer = 0;
        run(query);
    });
}

void LiveTvSearch::setSelection(int cursor, int selectionStart, int selectionEnd) {
    m_cursor = cursor;
    m_selectionStart = selectionStart;
    m_selectionEnd = selectionEnd;
}

QCoro::Task<> LiveTvSearch::run(QString text) {
    // The object may be destroyed while the query is awaited, so members are touched only after
    // this pointer is checked.
    QPointer<LiveTvSearch> self(this);
    const quint64 generation = ++m_generation;
    RecordList results;
    try {
        auto search = m_query(text);
        results = co_await std::move(search);
    } catch (const std::exception& e) {
        // The previous list stays.
        if (self) {
            qCWarning(lcLiveTv).noquote() << "[LiveTv] the search failed:" << e.what();
        }
        co_return;
    }
    // If search 1 answers after search 2 has started, its generation 1 no longer matches 2 and its
    // results are dropped.
    if (!self || generation != m_generation) {
        co_return;
    }
    m_results = std::move(results);
    m_isSearching = true;
    emit resultsChanged();
}

void LiveTvSearch::leave() {
    cancelTimer();
    ++m_generation;
    const bool was = m_isSearching;
    m_isSearching = false;
    m_results.clear();
    if (was) {
        emit resultsChanged();
    }
}

void LiveTvSearch::deleteChar() {
    QString text = m_text;
    if (text.isEmpty()) {
        return;
    }
    int caret = m_cursor;
    const int selStart = std::min(m_selectionStart, m_selectionEnd);
    const int selEnd = std::max(m_selectionStart, m_selectionEnd);
    // With "abcd" and a selection from 1 to 3 this leaves "ad" with the caret at 1. The ends are
    // ordered first because a selection can be made backwards.
    if (selStart >= 0 && selEnd > selStart && selEnd <= text.size()) {
        text.remove(selStart, selEnd - selStart);
        caret = selStart;
    } else if (caret > 0 && caret <= text.size()) {
        text.remove(caret - 1, 1);
        --caret;
    } else {
        text.chop(1);
        caret = int(text.size());
    }
    // Going through setText clears the selection and restarts or leaves the search.
    setText(text, caret);
}

void LiveTvSearch::markFavorite(qint64 id, bool flag) {
    if (!m_isSearching) {
        return;
    }
    RecordList marked = FavoriteMark::withFavorite(m_results, id, flag, false);
    if (marked != m_results) {
        m_results = std::move(marked);
        emit resultsChanged();
    }
}
