/*
 * Checks the reminder rules in three stages: reading start and stop times from a guide entry,
 * deciding whether a reminder is due at a given moment, and finding the programme again when the
 * guide changes. Small builders make the guide entries and reminders, with times in whole seconds
 * since the epoch. Most tests walk a table of cases and print the failing case's name or numbers.
 * An empty optional stands for unusable times in the first stage and for nothing to change in the
 * last.
 */
#include "core/app/ReminderRules.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace reminderrules;

namespace {

// A fixed zone keeps the results the same on machines set to any other zone.
const QTimeZone kZone("Europe/London");

// The day is a day of March 2024, so 31 is the highest that works; the one April time is built by
// hand.
qint64 at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute), kZone).toSecsSinceEpoch();
}

Record programme(const QString& title, qint64 start, qint64 stop) {
    return Record{{QStringLiteral("title"), title},
                  {QStringLiteral("start_timestamp"), start},
                  {QStringLiteral("stop_timestamp"), stop}};
}

Reminder reminderOf(const QString& title, qint64 start, qint64 stop) {
    Reminder r;
    r.id = 1;
    r.title = title;
    r.start = start;
    r.stop = stop;
    return r;
}

} // namespace

TEST(ReminderRules, ReadsTheTimesEveryGuideShapeGives) {
    struct Case {
        const char* name;
        Record entry;
        std::optional<Times> expected;
    };
    // 00:16:40 is 16 * 60 + 40 = 1000 seconds and 00:46:40 is 2800, so the three readable shapes
    // give equal times. The text shape also names its stop "end".
    const Case cases[] = {
        {"timestamps", programme("A", 1000, 2800), Times{1000, 2800}},
        {"numbers", Record{{"start", 1000}, {"stop", 2800}}, Times{1000, 2800}},
        {"guide text (UTC)",
         Record{{"start", "1970-01-01 00:16:40"}, {"end", "1970-01-01 00:46:40"}},
         Times{1000, 2800}},
        {"no start", Record{{"stop", 2800}}, std::nullopt},
        {"zero length", programme("A", 1000, 1000), std::nullopt},
        {"ends before it starts", programme("A", 1000, 900), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(programmeTimes(c.entry), c.expected) << c.name;
    }
}

TEST(ReminderRules, DueFromTheLeadTimeUntilTheProgrammeEnds) {
    const Reminder r = reminderOf("News", 10'000, 11'800);
    struct Case {
        qint64 now;
        qint64 lead;
        Due expected;
    };
    // The window includes its first second and excludes its last: with a lead of 60 it opens at
    // 10'000 - 60 = 9'940 and is over at 11'800.
    const Case cases[] = {
        {9'939, 60, Due::NotYet}, {9'940, 60, Due::Now},   {9'700, 300, Due::Now},
        {9'700, 0, Due::NotYet},  {10'000, 0, Due::Now},   {11'799, 60, Due::Now},
        {11'800, 60, Due::Over},  {20'000, 60, Due::Over},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dueState(r, c.now, c.lead), c.expected) << c.now << " lead " << c.lead;
    }
}

TEST(ReminderRules, FollowsTheProgrammeByTitleWithinTheSameDay) {
    const Reminder r = reminderOf("The Film", at(10, 21), at(10, 23));
    struct Case {
        const char* name;
        RecordList guide;
        std::optional<Times> expected;
    };
    // "the film " matches despite its case and trailing space. Of two showings, 22:00 is one hour
    // from the old 21:00 start and 09:00 is twelve. The broken 22:00 entry comes first and is as
    // near as the 20:00 one, so it would win if it were not passed over.
    const Case cases[] = {
        {"unchanged", {programme("The Film", at(10, 21), at(10, 23))}, std::nullopt},
        {"only the end moved",
         {programme("the film ", at(10, 21), at(10, 23, 15))},
         Times{at(10, 21), at(10, 23, 15)}},
        {"moved later the same evening",
         {programme("News", at(10, 21), at(10, 21, 30)),
          programme("The Film", at(10, 21, 30), at(10, 23, 30))},
         Times{at(10, 21, 30), at(10, 23, 30)}},
        {"the nearest of two showings",
         {programme("The Film", at(10, 9), at(10, 11)),
          programme("The Film", at(10, 22), at(10, 24 - 1, 59))},
         Times{at(10, 22), at(10, 23, 59)}},
        {"a showing on the next day is another programme",
         {programme("The Film", at(11, 0, 30), at(11, 2, 30))},
         std::nullopt},
        {"gone from the guide", {programme("News", at(10, 21), at(10, 22))}, std::nullopt},
        {"a broken entry is passed over",
         {programme("The Film", at(10, 22), at(10, 22)),
          programme("The Film", at(10, 20), at(10, 22))},
         Times{at(10, 20), at(10, 22)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(follow(r, c.guide, kZone), c.expected) << c.name;
    }
}

// The day is the viewer's: on the night the clocks go forward (31 March 2024 in London) a
// showing at 00:30 and one at 23:00 are the same day, and one at 00:30 the day after is not.
TEST(ReminderRules, TheSameDayIsTheLocalDayAcrossAClockChange) {
    const Reminder r = reminderOf("Late Show", at(31, 0, 30), at(31, 1, 30));
    EXPECT_EQ(follow(r, {programme("Late Show", at(31, 23), at(31, 23, 59))}, kZone),
              (Times{at(31, 23), at(31, 23, 59)}));
    // 00:30 on 1 April is summer time, so it is 23:30 UTC on 31 March: comparing UTC days would
    // wrongly match it.
    const qint64 nextDay = QDateTime(QDate(2024, 4, 1), QTime(0, 30), kZone).toSecsSinceEpoch();
    EXPECT_EQ(follow(r, {programme("Late Show", nextDay, nextDay + 3600)}, kZone), std::nullopt);
}
