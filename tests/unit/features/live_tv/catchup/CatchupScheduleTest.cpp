/*
 * Checks the generated catch-up schedule of a channel and the day helpers it is used with.
 * CatchupDays::dayStart turns a number of days back into a midnight, and generatedDay fills that
 * day with twelve slots whose titles depend on the channel name. The now passed in decides what is
 * past, on air or still to come, so the results do not depend on when the tests run.
 */
#include "features/live_tv/catchup/CatchupSchedule.h"
#include "features/live_tv/catchup/CatchupDays.h"

#include <gtest/gtest.h>

namespace {

// A Monday at noon.
const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0));

TEST(CatchupSchedule, TheFirstMatchingGenreRuleChoosesTheTitles) {
    struct Case {
        const char* name;
        const char* genre;
        const char* firstTitle;
    };
    // The order of the rules shows in the HBO names: HBO Family gives Movie, but HBO Sports gives
    // Sports, so the sports rule has to be tried before the one for films.
    const Case cases[] = {
        {"ESPN HD", "Sports", "Late Night Sports Recap"},
        {"HBO Sports", "Sports", "Late Night Sports Recap"},
        {"HBO Family", "Movie", "Night Thriller: Dark Horizon"},
        {"Sky News", "News", "Global News Hour & Markets"},
        {"NatGeo Wild", "Documentary", "Secrets of the Deep Ocean"},
        {"Cartoon World", "Entertainment", "Nightline Special"},
    };
    for (const Case& c : cases) {
        const RecordList day = CatchupSchedule::generatedDay(QString::fromUtf8(c.name),
                                                             CatchupDays::dayStart(1, kNow), kNow);
        ASSERT_EQ(day.size(), 12) << c.name;
        EXPECT_EQ(day.first().value("genre").toString(), QString::fromUtf8(c.genre)) << c.name;
        EXPECT_EQ(day.first().value("title").toString(), QString::fromUtf8(c.firstTitle)) << c.name;
    }
}

TEST(CatchupSchedule, SlotsRunBackToBackFromMidnightTo23) {
    // A day without a clock change anywhere near.
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0));
    const QDateTime dayStart = CatchupDays::dayStart(1, now);
    const RecordList day = CatchupSchedule::generatedDay("Cartoon World", dayStart, now);
    ASSERT_EQ(day.size(), 12);
    EXPECT_EQ(day.first().value("start_time").toDateTime(), dayStart);
    for (qsizetype i = 1; i < day.size(); ++i) {
        EXPECT_EQ(day[i].value("start_time"), day[i - 1].value("end_time"));
    }
    EXPECT_EQ(day.last().value("end_time").toDateTime().time(), QTime(23, 0));
    EXPECT_EQ(day[1].value("time_slot").toString(), "02:00 - 05:00");
    EXPECT_EQ(day[1].value("duration_str").toString(), "3h");
    EXPECT_EQ(day[4].value("duration_str").toString(), "1h 30m");
    EXPECT_EQ(day[4].value("duration_min").toInt(), 90);
    EXPECT_EQ(day[0].value("description").toString(),
              "Full broadcast archive of Nightline Special aired on Cartoon World. "
              "High-definition digital replay with complete seek, audio, and subtitle support.");
}

TEST(CatchupSchedule, YesterdayIsAllPastAndTodayHasOneProgrammeOnAir) {
    const RecordList yesterday =
        CatchupSchedule::generatedDay("ESPN", CatchupDays::dayStart(1, kNow), kNow);
    for (const Record& p : yesterday) {
        EXPECT_TRUE(p.value("is_past").toBool());
        EXPECT_FALSE(p.value("is_current").toBool());
    }
    // A minute after noon: 12:00 - 13:00 is on air, 10:30 - 12:00 is past, nothing later is.
    const RecordList today =
        CatchupSchedule::generatedDay("ESPN", CatchupDays::dayStart(0, kNow), kNow.addSecs(60));
    int current = 0;
    for (const Record& p : today) {
        current += p.value("is_current").toBool() ? 1 : 0;
    }
    EXPECT_EQ(current, 1);
    // The positions rest on the slot times: 5 is 10:30 - 12:00, 6 is 12:00 - 13:00 and 7 the slot
    // after it. If the slots change, these numbers have to change too.
    EXPECT_TRUE(today[6].value("is_current").toBool());
    EXPECT_TRUE(today[5].value("is_past").toBool());
    EXPECT_FALSE(today[7].value("is_past").toBool());
    // Only what has ended is said to have aired.
    EXPECT_TRUE(today[5].value("description").toString().contains("aired"));
    // The slot on air, the next one and the last of the day: none has ended, so none may be
    // described as a recording.
    for (int i : {6, 7, 11}) {
        const QString text = today[i].value("description").toString();
        EXPECT_FALSE(text.contains("aired") || text.contains("archive", Qt::CaseInsensitive))
            << text.toStdString();
    }
    EXPECT_TRUE(today[7].value("description").toString().contains("once it is on air"));
}

TEST(CatchupSchedule, DurationTexts) {
    // A part that is zero is left out, so 60 gives "1h" and 45 gives "45m"; 150 splits into 2
    // hours and 30 minutes.
    EXPECT_EQ(CatchupSchedule::durationText(45), "45m");
    EXPECT_EQ(CatchupSchedule::durationText(60), "1h");
    EXPECT_EQ(CatchupSchedule::durationText(150), "2h 30m");
}

TEST(CatchupDays, LabelsTodayYesterdayThenFiveDates) {
    QStringList labels;
    // Counts back from Monday, March 10: 0 and 1 get words, 2 is Saturday the 8th and 6 is Tuesday
    // the 4th. The seven labels expected below tie this test to kDayCount.
    for (int i = 0; i < CatchupDays::kDayCount; ++i) {
        labels << CatchupDays::dayLabel(i, kNow);
    }
    EXPECT_EQ(labels, QStringList({"Today", "Yesterday", "Sat, Mar 8", "Fri, Mar 7", "Thu, Mar 6",
                                   "Wed, Mar 5", "Tue, Mar 4"}));
    // Hours and minutes are padded to two digits, the day of the month is not.
    EXPECT_EQ(CatchupDays::clockText(QDateTime(QDate(2025, 3, 10), QTime(9, 5))), "09:05");
    EXPECT_EQ(CatchupDays::dateText(QDate(2025, 1, 5)), "Sun, Jan 5");
}

TEST(CatchupDays, DayStartsAreLocalMidnightsEvenAcrossAClockChange) {
    // Whatever the machine's zone, every day start is a midnight of consecutive calendar days.
    const QDateTime now(QDate(2025, 4, 1), QTime(0, 30));
    for (int i = 0; i < CatchupDays::kDayCount; ++i) {
        // Stepping back by 24 hours would fail here. Where clocks go forward on March 30, as in
        // central Europe, 48 hours before 00:30 on April 1 is 23:30 on March 29, a day too early.
        // The steps have to be calendar days.
        const QDateTime start = CatchupDays::dayStart(i, now);
        EXPECT_EQ(start.time(), QTime(0, 0));
        EXPECT_EQ(start.date(), QDate(2025, 4, 1).addDays(-i));
    }
}

} // namespace
