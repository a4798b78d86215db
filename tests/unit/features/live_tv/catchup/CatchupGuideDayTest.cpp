/*
 * Turns raw guide entries into the programme cards of a single day, sorted by start, with slot
 * text, length, genre and a past flag worked out for each card.
 */
#include "features/live_tv/catchup/CatchupGuideDay.h"

#include <gtest/gtest.h>

namespace {

Record entry(const QString& title, const QDateTime& start, int minutes) {
    return {{"title", title},
            {"description", QString()},
            {"start_timestamp", start.toSecsSinceEpoch()},
            {"stop_timestamp", start.addSecs(qint64(minutes) * 60).toSecsSinceEpoch()}};
}

TEST(CatchupGuideDay, KeepsTheDaysProgrammesInOrderOnceEach) {
    const QDateTime day(QDate(2025, 3, 12), QTime(0, 0));
    const QDateTime now(QDate(2025, 3, 13), QTime(12, 0));
    const RecordList entries{
        entry("Late Film", day.addSecs(-3600), 120), // began the day before
        entry("Evening News", day.addSecs(19 * 3600), 30),
        entry("Morning Show", day.addSecs(7 * 3600), 90),
        entry("Evening News", day.addSecs(19 * 3600), 30), // repeated by the guide
        entry("Tomorrow", day.addSecs(24 * 3600), 60),
        {{"title", "No times"}},
    };
    // Two of six entries remain. A start before this midnight or at the next one lies outside the
    // day, the repeat counts once, and an entry without times is dropped. Both cards are past,
    // since now is noon of the following day.
    const RecordList cards = CatchupGuideDay::programmes(entries, "Sky News", day, now);
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].value("title").toString(), "Morning Show");
    EXPECT_EQ(cards[0].value("time_slot").toString(), "07:00 - 08:30");
    EXPECT_EQ(cards[0].value("duration_str").toString(), "1h 30m");
    EXPECT_EQ(cards[0].value("genre").toString(), "News");
    EXPECT_TRUE(cards[0].value("is_past").toBool());
    EXPECT_EQ(cards[1].value("title").toString(), "Evening News");
    EXPECT_EQ(cards[1].value("duration_min").toInt(), 30);
    // The entry's description is empty, so the card gets a standard text instead.
    EXPECT_TRUE(cards[1].value("description").toString().startsWith("Full broadcast archive of"));
}

} // namespace
