/*
 * Decides which channel the heart stands for and passes marking on to the notifier. aim() stores a
 * copy of the row the focus came from; target() picks that copy or the playing channel, and the
 * other methods build on its choice. Because the aimed record is a copy, toggle() has to update it
 * by hand.
 */
#include "features/live_tv/LiveTvHeart.h"

#include "core/utils/FavoriteMark.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "features/live_tv/LiveTvPlaying.h"
#include "features/live_tv/LiveTvSearch.h"
#include "features/live_tv/LiveTvTexts.h"

#include <QPointer>

LiveTvHeart::LiveTvHeart(LiveTvNotifier& liveTv, LiveTvSearch& search, LiveTvPlaying& playing,
                         QObject* parent)
    : QObject(parent), m_liveTv(liveTv), m_search(search), m_playing(playing) {}

void LiveTvHeart::aim(std::optional<Record> row) {
    m_aimed = std::move(row);
    emit changed();
}

Record LiveTvHeart::target(bool focused) const {
    if (focused && m_aimed) {
        return *m_aimed;
    }
    return m_playing.channel();
}

bool LiveTvHeart::isFavorite(bool focused) const {
    return record::flagOf(target(focused), QStringLiteral("is_favorite"));
}

QString LiveTvHeart::caption(bool focused) const {
    const Record marked = target(focused);
    // The playing channel needs no caption, even when the heart was aimed at its row.
    if (marked.isEmpty() || m_playing.is(marked)) {
        return {};
    }
    return record::nonBlankTextOf(marked, QStringLiteral("name"), livetvtexts::kUnknownChannel);
}

int LiveTvHeart::row(bool focused, const RecordList& rows) const {
    if (!focused || !m_aimed) {
        return -1;
    }
    const QString id = record::textOf(*m_aimed, QStringLiteral("id"));
    for (int i = 0; i < rows.size(); ++i) {
        if (record::textOf(rows.at(i), QStringLiteral("id")) == id) {
            return i;
        }
    }
    return -1;
}

QCoro::Task<> LiveTvHeart::toggle(bool focused) {
    const Record marked = target(focused);
    if (marked.isEmpty()) {
        co_return;
    }
    QPointer<LiveTvHeart> self(this);
    const qint64 id = record::intOf(marked, QStringLiteral("id"));
    // Worked out before the wait, from the same record the notifier gets, so both sides arrive at
    // the same new value.
    const bool flag = record::intOf(marked, QStringLiteral("is_favorite")) != 1;
    co_await m_liveTv.toggleFavorite(marked);
    // The heart may be gone after the wait. With id 0 the notifier saved nothing, so there is
    // nothing to mirror.
    if (!self || id == 0) {
        co_return;
    }
    // The search's rows are the screen's own: the state holder does not know them.
    m_search.markFavorite(id, flag);
    // The focus may have moved to another channel during the wait, so the aimed copy changes only
    // if its id still matches.
    if (m_aimed && record::intOf(*m_aimed, QStringLiteral("id")) == id) {
        m_aimed = FavoriteMark::markedCopy(*m_aimed, flag);
    }
    emit changed();
}
