#pragma once

#include "core/utils/Record.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class LiveTvNotifier;
class LiveTvPlaying;
class LiveTvSearch;

// The details pane's heart. While it has the focus it marks the channel row it was reached from
// (the playing channel when reached otherwise); unfocused, and in full screen, it marks the
// playing channel. Marking goes through the state holder; the search's rows, which are the
// screen's own, are told too.
class LiveTvHeart : public QObject {
    Q_OBJECT

public:
    LiveTvHeart(LiveTvNotifier& liveTv, LiveTvSearch& search, LiveTvPlaying& playing,
                QObject* parent = nullptr);

    // The focus moved onto the heart from `row`'s channel (nullopt: from elsewhere).
    void aim(std::optional<Record> row);
    // The channel the heart marks, `focused` saying whether the heart has the focus.
    [[nodiscard]] Record target(bool focused) const;
    [[nodiscard]] bool isFavorite(bool focused) const;
    // The marked channel's name when it is not the playing one, else empty.
    [[nodiscard]] QString caption(bool focused) const;
    // The row of `rows` the focused heart marks, or -1.
    [[nodiscard]] int row(bool focused, const RecordList& rows) const;
    // Marks or unmarks the target as a favourite.
    QCoro::Task<> toggle(bool focused);

signals:
    void changed();

private:
    LiveTvNotifier& m_liveTv;
    LiveTvSearch& m_search;
    LiveTvPlaying& m_playing;
    std::optional<Record> m_aimed;
};
