/*
 * Checks channel font sizes as values and as a stored setting. The first test turns text keys into
 * sizes and reads off pixel numbers; the second sets a size through one notifier, then looks for
 * it in the store and through a second notifier on the same store. Loading comes before the signal
 * spy is attached, so the one change it counts belongs to the write.
 */
#include "shared/channels/ChannelFontSizeNotifier.h"

#include "unit/core/database/StoreTestSupport.h"
#include "support/AwaitTask.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

TEST(ChannelFontSize, FromKey) {
    // Several spellings share a size, and "huge" and the empty key, which name none, give large.
    const std::pair<const char*, ChannelFontSize::Value> cases[] = {
        {"XL", ChannelFontSize::extraLarge},
        {"extra_large", ChannelFontSize::extraLarge},
        {"extraLarge", ChannelFontSize::extraLarge},
        {"Small", ChannelFontSize::compact},
        {"compact", ChannelFontSize::compact},
        {"medium", ChannelFontSize::normal},
        {"NORMAL", ChannelFontSize::normal},
        {"huge", ChannelFontSize::large},
        {"", ChannelFontSize::large},
    };
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(ChannelFontSize::fromKey(key).value(), value) << key;
    }
    // What key() writes, fromKey() must read back, or a saved size would return as another.
    for (const ChannelFontSize size : ChannelFontSize::values()) {
        EXPECT_EQ(ChannelFontSize::fromKey(size.key()), size);
    }
    const ChannelFontSize large;
    EXPECT_EQ(large.titleSize(), 25);
    EXPECT_EQ(large.numberSize(), 20);
    EXPECT_EQ(ChannelFontSize(ChannelFontSize::extraLarge).subtitle(),
              QString("Channel Title: 28px \u2022 Number: 22px"));
}

TEST(ChannelFontSizeNotifier, PersistsAndReadsBack) {
    storetest::StoreFixture db;
    {
        ChannelFontSizeNotifier n(db.store());
        awaitTask(n.loadFromStorage());
        EXPECT_EQ(n.state().value(), ChannelFontSize::large);
        QSignalSpy changed(&n, &ChannelFontSizeNotifier::stateChanged);
        // The task is held, not awaited, so the state can be checked before the write is waited
        // for.
        auto write = n.setFontSize(ChannelFontSize::extraLarge);
        EXPECT_EQ(changed.count(), 1); // at once, before the write completes
        EXPECT_EQ(n.titleSize(), 28);
        awaitTask(std::move(write));
    }
    EXPECT_EQ(awaitTask(db.store().getSetting("channel_font_size")), QString("extraLarge"));
    ChannelFontSizeNotifier again(db.store());
    awaitTask(again.loadFromStorage());
    EXPECT_EQ(again.state().value(), ChannelFontSize::extraLarge);
}

} // namespace
