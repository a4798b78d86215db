#pragma once

#include "core/utils/Clock.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

// The search over every live channel: the field's text with its caret and selection, the
// deleting rule of the remote's Backspace, and the query that runs once typing pauses. A slower
// earlier search never replaces a later one nor revives a cleared field.
class LiveTvSearch : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kDebounceMs = 100;
    using Query = std::function<QCoro::Task<RecordList>(QString text)>;

    LiveTvSearch(Clock& clock, Query query, QObject* parent = nullptr);
    ~LiveTvSearch() override;

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] int cursor() const { return m_cursor; }
    [[nodiscard]] bool isSearching() const { return m_isSearching; }
    [[nodiscard]] const RecordList& results() const { return m_results; }

    // Every edit of the field with its caret (the end when negative); a non-blank text searches
    // after the pause, a blank one leaves the search.
    void setText(const QString& text, int cursor = -1);
    void setSelection(int cursor, int selectionStart, int selectionEnd);
    // Backspace: the selection, else the character before the caret, else (caret at the start)
    // the last character.
    void deleteChar();
    // A favourite toggled on one of the results: its rows carry the new mark.
    void markFavorite(qint64 id, bool flag);
    // Back to the category's list; pending and running searches are dropped.
    void leave();

signals:
    void textChanged();
    // The results arrived, or the search was left.
    void resultsChanged();

private:
    QCoro::Task<> run(QString text);
    void cancelTimer();

    Clock& m_clock;
    Query m_query;
    QString m_text;
    int m_cursor = 0;
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
    bool m_isSearching = false;
    RecordList m_results;
    Clock::TimerId m_timer = 0;
    quint64 m_generation = 0;
};
