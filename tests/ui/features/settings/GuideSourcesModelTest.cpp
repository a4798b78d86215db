/*
 * Checks how the guide sources model reacts to edits and what a save writes and downloads. Each
 * test builds a model over the fixture's store and guide service, edits it, and may await
 * saveAndSync(). The service's downloader is replaced by one that records each address, so a test
 * can tell a save that only stores settings from one that also fetches a guide.
 */
#include "features/settings/GuideSourcesModel.h"

#include "../../../unit/core/database/StoreTestSupport.h"
#include "core/services/CustomEpgService.h"
#include "support/AwaitTask.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

namespace {

// Two channels with one programme each; the channel count is the 2 in the success message checked
// below.
const QByteArray kGuide = R"(<?xml version="1.0"?><tv>
<channel id="news.one"><display-name>News One</display-name></channel>
<channel id="kids.two"><display-name>Kids Two</display-name></channel>
<programme start="20260101000000 +0000" stop="20260101010000 +0000" channel="news.one"><title>A</title></programme>
<programme start="20260101000000 +0000" stop="20260101010000 +0000" channel="kids.two"><title>B</title></programme>
</tv>)";

// The dialog's model over a store and a guide service whose network counts its downloads and
// knows one address.
class GuideSourcesTest : public ::testing::Test {
protected:
    GuideSourcesTest() {
        guide.useStore(fx.store());
        guide.setDownloader(
            [this](QString url,
                   CustomEpgService::ReceiveCallback) -> QCoro::Task<CustomEpgService::Download> {
                // Recorded before the answer is decided, so failed attempts count too. Any address
                // but kGood gets an empty body and an error.
                downloads << url;
                CustomEpgService::Download d;
                d.ok = url == kGood;
                d.body = d.ok ? kGuide : QByteArray();
                d.error = d.ok ? QString() : QStringLiteral("unreachable");
                co_return d;
            });
    }

    QString stored(const char* key) {
        // The marker tells a key that was never written from one stored as an empty string.
        return storetest::wait(fx.store().getSetting(key)).value_or("<absent>");
    }

    static inline const QString kGood = QStringLiteral("http://guide.test/epg.xml");
    static inline const GuideSettings kDefaults{"Playlist XMLTV (Default)", "", "0 Hours (UTC)",
                                                "Every 24 Hours", "Ready"};
    TempDataDir dataDir;
    storetest::StoreFixture fx;
    CustomEpgService guide;
    QStringList downloads;
};

} // namespace

TEST_F(GuideSourcesTest, TypingAnAddressLeavesThePlaylistGuide) {
    GuideSourcesModel m(kDefaults, fx.store(), guide);
    EXPECT_EQ(m.activeGuide(), "Xtream XMLTV Provider");
    // A single character is enough to move from the playlist's guide to the custom one.
    m.setUrl("h");
    EXPECT_EQ(m.mode(), "Custom XMLTV URL");
    EXPECT_EQ(m.activeGuide(), "Custom XMLTV Guide");
    // Clearing does not switch back; a paste of blanks changes nothing.
    m.clearUrl();
    EXPECT_EQ(m.mode(), "Custom XMLTV URL");
    m.pasteUrl("   ");
    EXPECT_EQ(m.url(), "");
    m.setMode("Merged (Both)");
    EXPECT_EQ(m.activeGuide(), "Merged Guide");
    // The paste is trimmed at both ends. Merged mode already uses the address, so it stays,
    // whereas typing in playlist mode switched to custom.
    m.pasteUrl("  " + kGood + "\n");
    EXPECT_EQ(m.url(), kGood);
    EXPECT_EQ(m.mode(), "Merged (Both)");
}

TEST_F(GuideSourcesTest, SavingWithThePlaylistGuideStoresEverythingAndDownloadsNothing) {
    GuideSettings start = kDefaults;
    // An address is present but the mode is still the playlist's, so the save must store it
    // without downloading it.
    start.url = kGood;
    // The clock is fixed at 9:05, which makes the stored sync time exactly "Today at 09:05".
    GuideSourcesModel m(start, fx.store(), guide, [] { return QTime(9, 5); });
    m.setTimeShift("+2 Hours");
    const GuideSourcesModel::Outcome outcome = testsupport::awaitTask(m.saveAndSync());
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.message, "EPG settings saved and guide synchronized successfully!");
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(stored("epg_source_mode"), "Playlist XMLTV (Default)");
    EXPECT_EQ(stored("custom_epg_url"), kGood);
    EXPECT_EQ(stored("epg_time_offset"), "+2 Hours");
    EXPECT_EQ(stored("epg_auto_refresh"), "Every 24 Hours");
    EXPECT_EQ(stored("epg_last_sync"), "Today at 09:05");
    EXPECT_FALSE(m.syncing());
}

TEST_F(GuideSourcesTest, SavingACustomGuideSyncsItAndReportsTheResult) {
    GuideSourcesModel m(kDefaults, fx.store(), guide);
    m.setUrl(kGood);
    QStringList progress;
    // Keeps each progress text once, in order of appearance, and only while a sync runs, so the
    // first entry is the first step reported.
    QObject::connect(&m, &GuideSourcesModel::changed, [&] {
        if (m.syncing() && !progress.contains(m.progressText())) {
            progress << m.progressText();
        }
    });
    const auto ok = testsupport::awaitTask(m.saveAndSync());
    EXPECT_EQ(downloads, QStringList({kGood}));
    // value(0) gives an empty string when nothing was recorded, so a missing report fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(progress.value(0), "Connecting to EPG source...");
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.message, "EPG saved: 2 channels synchronized in real-time!");

    // The same model saves again with an address the downloader does not know. The outcome is a
    // failure, yet its message still says the settings were saved.
    m.setUrl("http://guide.test/missing.xml");
    const auto failed = testsupport::awaitTask(m.saveAndSync());
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.message, "EPG saved. (Could not reach custom URL; please check link)");
}
