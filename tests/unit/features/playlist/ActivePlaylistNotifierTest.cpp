/*
 * Checks how the active playlist is picked, switched and reported. A notifier starts loading on
 * construction, so the tests let that load finish or overlap it on purpose, then read the playlist
 * by name. With no usable choice the newest playlist wins. A failed load becomes an error state,
 * while a failed switch also throws to its caller.
 */
#include "core/app/ActivePlaylistNotifier.h"
#include "support/AwaitTask.h"
#include "unit/core/database/StoreTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using storetest::wait;

namespace {

Record playlist(const QString& name) {
    return {{"name", name}, {"type", "M3U"}, {"url", "http://p.test/" + name}};
}

// The first load is under way once the holder exists; this waits for it.
void settle(ActivePlaylistNotifier& n) {
    // A load that is already over sends no further signal, so waiting for one would run into the
    // timeout.
    if (n.isLoading()) {
        QSignalSpy spy(&n, &ActivePlaylistNotifier::stateChanged);
        ASSERT_TRUE(spy.wait(5000));
    }
}

QString nameOf(const ActivePlaylistNotifier& n) {
    return n.playlist() ? n.playlist()->value("name").toString() : QStringLiteral("<none>");
}

TEST(ActivePlaylist, LoadsNothingWithoutPlaylistsThenFollowsTheStore) {
    storetest::StoreFixture fx;
    ActivePlaylistNotifier n(fx.store());
    EXPECT_TRUE(n.isLoading());
    settle(n);
    EXPECT_EQ(n.status(), ActivePlaylistNotifier::Status::Data);
    EXPECT_FALSE(n.playlist().has_value());

    const qint64 a = wait(fx.store().insertPlaylist(playlist("A")));
    const qint64 b = wait(fx.store().insertPlaylist(playlist("B")));
    testsupport::awaitTask(n.reload());
    EXPECT_EQ(nameOf(n), "B"); // the newest without a choice

    testsupport::awaitTask(n.switchPlaylist(a));
    EXPECT_EQ(nameOf(n), "A");

    // A stale id: the newest remaining playlist, and the setting keeps the stale id.
    wait(fx.store().deletePlaylist(a));
    testsupport::awaitTask(n.switchPlaylist(a));
    EXPECT_EQ(nameOf(n), "B");
    EXPECT_EQ(*wait(fx.store().getSetting("active_playlist_id")), QString::number(a));
    (void)b;
}

TEST(ActivePlaylist, TwoQuickSwitchesEndOnTheLaterOne) {
    storetest::StoreFixture fx;
    const qint64 a = wait(fx.store().insertPlaylist(playlist("A")));
    const qint64 b = wait(fx.store().insertPlaylist(playlist("B")));
    ActivePlaylistNotifier n(fx.store());
    // Both switches are started before either is awaited, so they overlap. B is the newest, so a
    // mere fallback could not give the expected A.
    auto first = n.switchPlaylist(b);
    auto second = n.switchPlaylist(a);
    testsupport::awaitTask(std::move(first));
    testsupport::awaitTask(std::move(second));
    EXPECT_EQ(nameOf(n), "A");
}

TEST(ActivePlaylist, UnreadableStoreIsAnErrorAndLaterFailuresReachTheCaller) {
    DatabaseHelper broken(QStringLiteral("/nonexistent-folder/for/sure/iptv_data.db"));
    ActivePlaylistNotifier n(broken);
    settle(n);
    EXPECT_TRUE(n.hasError());
    EXPECT_FALSE(n.error().isEmpty());
    // The first load has no caller to throw to and only sets the state; a switch passes the
    // storage failure on through its task.
    EXPECT_THROW(testsupport::awaitTask(n.switchPlaylist(1)), StorageError);
    EXPECT_TRUE(n.hasError());
}

} // namespace
