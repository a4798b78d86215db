/*
 * Returns a channel's cards for one day, making them on the first request and from then on serving
 * the stored list. The guide is asked first and CatchupSchedule fills in when it yields no cards.
 */
#include "features/live_tv/catchup/CatchupProgrammeCache.h"

#include "features/live_tv/catchup/CatchupGuideDay.h"
#include "features/live_tv/catchup/CatchupSchedule.h"

#include <QTime>

QString CatchupProgrammeCache::keyOf(const Record& channel, const QDateTime& dayStart) {
    return record::textOf(channel, QStringLiteral("id"), QStringLiteral("0")) + QLatin1Char('-') +
           dayStart.date().toString(Qt::ISODate);
}

RecordList CatchupProgrammeCache::programmes(const Record& channel, const QString& channelName,
                                             const QDateTime& dayStart, const QDateTime& now) {
    const QString key = keyOf(channel, dayStart);
    // A hit ignores `now`, so the flags in the cards stay as they were when the list was made.
    if (const auto it = m_lists.constFind(key); it != m_lists.cend()) {
        return *it;
    }
    RecordList list;
    if (m_guide) {
        const QDateTime dayEnd(dayStart.date().addDays(1), QTime(0, 0));
        const std::optional<RecordList> entries =
            m_guide(channel, dayStart.toSecsSinceEpoch(), dayEnd.toSecsSinceEpoch());
        if (entries) {
            list = CatchupGuideDay::programmes(*entries, channelName, dayStart, now);
        }
    }
    // Covers three cases: no guide function, a guide that does not know the channel, and entries
    // that leave no usable card for this day.
    if (list.isEmpty()) {
        list = CatchupSchedule::generatedDay(channelName, dayStart, now);
    }
    m_lists.insert(key, list);
    return list;
}

int CatchupProgrammeCache::onAirIndexOf(const RecordList& programmes) {
    for (int i = 0; i < programmes.size(); ++i) {
        if (programmes.at(i).value(QStringLiteral("is_current")).toBool()) {
            return i;
        }
    }
    return -1;
}
