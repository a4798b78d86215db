/*
 * Checks that reminders are listed per playlist by start time, survive closing and reopening the
 * store, and lead back to a channel row once stored ids no longer fit. Each test has its own
 * StoreFixture and relies on fx.store() opening the same file again after closeStore.
 */
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

Reminder reminderAt(qint64 playlistId, qint64 channelId, const QString& channel,
                    const QString& title, qint64 start) {
    Reminder r;
    r.playlistId = playlistId;
    r.channelId = channelId;
    r.channelName = channel;
    r.title = title;
    r.start = start;
    r.stop = start + 1800;
    return r;
}

QStringList titles(const QList<Reminder>& list) {
    QStringList out;
    for (const Reminder& r : list) {
        out << r.title;
    }
    return out;
}

} // namespace

TEST(ReminderStore, KeepsEachPlaylistsRemindersInStartOrderAcrossReopen) {
    StoreFixture fx;
    const qint64 pl = wait(fx.store().insertPlaylist(playlist("P")));
    const qint64 other = wait(fx.store().insertPlaylist(playlist("Other")));
    // Added before the earlier one, so plain insertion order would fail the check below.
    const qint64 late = wait(fx.store().addReminder(reminderAt(pl, 4, "News", "Late", 5000)));
    wait(fx.store().addReminder(reminderAt(pl, 4, "News", "Early", 1000)));
    wait(fx.store().addReminder(reminderAt(other, 9, "Sport", "Elsewhere", 2000)));
    // The stop goes from 6800 to 9000. A move that only kept the old length of 1800 would end at
    // 8800 and fail.
    wait(fx.store().moveReminder(late, 7000, 9000));

    fx.closeStore();
    const QList<Reminder> kept = wait(fx.store().getReminders(pl));
    ASSERT_EQ(titles(kept), (QStringList{"Early", "Late"}));
    EXPECT_EQ(kept[1].id, late);
    EXPECT_EQ(kept[1].start, 7000);
    EXPECT_EQ(kept[1].stop, 9000);
    EXPECT_EQ(kept[1].channelName, "News");

    wait(fx.store().removeReminder(late));
    EXPECT_EQ(titles(wait(fx.store().getReminders(pl))), QStringList{"Early"});
    EXPECT_EQ(titles(wait(fx.store().getReminders(other))), QStringList{"Elsewhere"});
}

TEST(ReminderStore, AnOlderFileGainsTheTableWithoutChangingItsVersion) {
    StoreFixture fx;
    wait(fx.store().insertPlaylist(playlist("P")));
    fx.closeStore();
    // Stands in for a file written before reminders existed. The version is read after the drop
    // and before the reopen, so the last check compares the file with itself across the open that
    // has to bring the table back.
    fx.exec("DROP TABLE reminders");
    const qint64 version = fx.scalar("PRAGMA user_version");

    const qint64 pl = wait(fx.store().insertPlaylist(playlist("Q")));
    wait(fx.store().addReminder(reminderAt(pl, 1, "C", "T", 100)));
    EXPECT_EQ(wait(fx.store().getReminders(pl)).size(), 1);
    EXPECT_EQ(fx.scalar("PRAGMA user_version"), version);
}

// A new import gives every row a new id: the reminder's channel is found again by guide id,
// else by name, and only among the playlist's live channels.
TEST(ReminderStore, FindsTheChannelAgainAfterANewImport) {
    StoreFixture fx;
    const qint64 pl = wait(fx.store().insertPlaylist(playlist("P")));
    Record withGuideId = stream(pl, "News HD", "News", "live");
    withGuideId.insert(QStringLiteral("tvg_id"), QStringLiteral("news.uk"));
    wait(fx.store().insertChannelsBatch({
        stream(pl, "News", "Films", "movie"), // 1: same name, not a live channel
        stream(pl, "News", "News", "live"),   // 2: same name
        withGuideId,                          // 3: same guide id, another name
    }));

    // No row is called "Renamed" and no guide id is set, so only the stored channel id can lead to
    // row 2.
    Reminder byId = reminderAt(pl, 2, "Renamed", "T", 100);
    EXPECT_EQ(wait(fx.store().getReminderChannel(byId))->value("id").toLongLong(), 2);

    // Id 999 matches no row, which leaves the name. Rows 1 and 2 are both "News", and row 1 is
    // passed over as a movie.
    Reminder byName = reminderAt(pl, 999, "News", "T", 100);
    EXPECT_EQ(wait(fx.store().getReminderChannel(byName))->value("id").toLongLong(), 2);

    // Still named "News", which alone gave row 2; getting row 3 shows that the guide id goes
    // before the name.
    Reminder byGuideId = byName;
    byGuideId.tvgId = QStringLiteral("news.uk");
    EXPECT_EQ(wait(fx.store().getReminderChannel(byGuideId))->value("id").toLongLong(), 3);

    Reminder gone = reminderAt(pl, 999, "Nowhere", "T", 100);
    EXPECT_FALSE(wait(fx.store().getReminderChannel(gone)).has_value());
    // Id 2 and the name both fit a row of pl, but the reminder belongs to another playlist id, so
    // neither may match.
    Reminder otherPlaylist = reminderAt(pl + 1, 2, "News", "T", 100);
    EXPECT_FALSE(wait(fx.store().getReminderChannel(otherPlaylist)).has_value());
}
