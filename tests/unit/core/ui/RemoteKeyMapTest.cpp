/*
 * Checks the two steps a key goes through: RemoteKeyMap::translate() turns a remote's key into the
 * one the screens use, and the TvKeys predicates then give that key its role. The first test
 * compares single keys before and after translation, the second feeds translated keys to the
 * predicates.
 */
#include "core/ui/RemoteKeyMap.h"
#include "core/utils/TvKeys.h"

#include <gtest/gtest.h>

// What a remote sends, and what the screens' key tables then see it as.
TEST(RemoteKeyMap, RemoteKeysBecomeTheKeysScreensKnow) {
    // Only the first four rows change. The others guard against a mapping that catches a key the
    // screens already understand.
    const struct {
        int sent;
        int seen;
    } table[] = {
        {Qt::Key_PageUp, Qt::Key_ChannelUp},
        {Qt::Key_PageDown, Qt::Key_ChannelDown},
        {Qt::Key_Play, Qt::Key_MediaTogglePlayPause},
        {Qt::Key_Stop, Qt::Key_MediaStop},
        // Already the app's own: unchanged.
        {Qt::Key_Back, Qt::Key_Back},
        {Qt::Key_Escape, Qt::Key_Escape},
        {Qt::Key_Exit, Qt::Key_Exit},
        {Qt::Key_Select, Qt::Key_Select},
        {Qt::Key_MediaTogglePlayPause, Qt::Key_MediaTogglePlayPause},
        {Qt::Key_MediaNext, Qt::Key_MediaNext},
        {Qt::Key_AudioRewind, Qt::Key_AudioRewind},
        {Qt::Key_ChannelDown, Qt::Key_ChannelDown},
        {Qt::Key_Menu, Qt::Key_Menu},
        {Qt::Key_Info, Qt::Key_Info},
        {Qt::Key_VolumeUp, Qt::Key_VolumeUp},
        {Qt::Key_7, Qt::Key_7},
    };
    for (const auto& row : table) {
        EXPECT_EQ(RemoteKeyMap::translate(row.sent), row.seen) << row.sent;
    }
}

// The roles the screens ask about, for the remote's keys as they arrive after the table.
TEST(RemoteKeyMap, TranslatedKeysTakeTheirRoles) {
    const auto translate = [](int key) { return RemoteKeyMap::translate(key); };
    EXPECT_TRUE(TvKeys::isChannelUp(translate(Qt::Key_PageUp)));
    EXPECT_TRUE(TvKeys::isChannelDown(translate(Qt::Key_PageDown)));
    // The translation leaves MediaNext as it is; the predicate itself counts it as channel down,
    // and MediaPrevious as channel up.
    EXPECT_TRUE(TvKeys::isChannelDown(translate(Qt::Key_MediaNext)));
    EXPECT_TRUE(TvKeys::isChannelUp(translate(Qt::Key_MediaPrevious)));
    EXPECT_TRUE(TvKeys::isPlayPause(translate(Qt::Key_Play)));
    EXPECT_TRUE(TvKeys::isMedia(translate(Qt::Key_Stop)));
    EXPECT_TRUE(TvKeys::isBack(translate(Qt::Key_Back)));
    // Exit is asked about with the second argument set to true, while Back needs no more than the
    // key.
    EXPECT_TRUE(TvKeys::isBack(translate(Qt::Key_Exit), true));
    EXPECT_TRUE(TvKeys::isRewind(translate(Qt::Key_AudioRewind)));
    EXPECT_TRUE(TvKeys::isFastForward(translate(Qt::Key_AudioForward)));
}
