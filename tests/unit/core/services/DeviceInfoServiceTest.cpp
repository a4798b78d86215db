#include "core/services/DeviceInfoService.h"

#include "../database/StoreTestSupport.h"
#include "core/platform/PluginRegistry.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testsupport::awaitTask;

const char* const kDefaults[][2] = {
    {"player_engine", "\u26A1 Fast Mode (MPV Engine, light)"},
    {"buffer_profile", "fastStart"},
    {"video_decoder", "Hardware Decoding (auto)"},
    {"lite_mode", "true"},
    {"initial_hardware_setup_done", "true"},
};

TEST(DeviceInfoService, FirstRunDefaultsOncePerInstallAndProcess) {
    storetest::StoreFixture db;
    // The initialised state outlives a single test, so it is cleared here to make the result
    // independent of which tests ran before.
    DeviceInfoService::resetForNewProcess();
    awaitTask(DeviceInfoService::initialize(db.store()));
    for (const auto& [key, value] : kDefaults) {
        EXPECT_EQ(awaitTask(db.store().getSetting(key)), QString::fromUtf8(value)) << key;
    }

    // A later choice survives both a second call and the next start.
    awaitTask(db.store().setSetting("buffer_profile", "highStability"));
    awaitTask(DeviceInfoService::initialize(db.store()));
    DeviceInfoService::resetForNewProcess();
    awaitTask(DeviceInfoService::initialize(db.store()));
    EXPECT_EQ(awaitTask(db.store().getSetting("buffer_profile")), QString("highStability"));
}

TEST(DeviceInfoService, FailedWritesAreRetriedAtTheNextStart) {
    storetest::StoreFixture db;
    awaitTask(db.store().database());
    // The fourth of the five writes fails.
    db.exec("CREATE TRIGGER refuse BEFORE INSERT ON app_settings WHEN NEW.key = 'lite_mode' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_NO_THROW(awaitTask(DeviceInfoService::setupInitialDefaults(db.store())));
    db.exec("DROP TRIGGER refuse");
    EXPECT_EQ(awaitTask(db.store().getSetting("video_decoder")),
              QString("Hardware Decoding (auto)"));
    EXPECT_EQ(awaitTask(db.store().getSetting("initial_hardware_setup_done")), std::nullopt);
    awaitTask(DeviceInfoService::setupInitialDefaults(db.store()));
    EXPECT_EQ(awaitTask(db.store().getSetting("initial_hardware_setup_done")), QString("true"));
}

TEST(DeviceInfoService, LaunchExternalPlayer) {
    // Nobody registered: false.
    EXPECT_FALSE(awaitTask(DeviceInfoService::launchExternalPlayer("http://h/s.ts")));

    PluginRegistry registry;
    QVariantMap seen;
    QVariant answer = true;
    registry.registerPlugin(
        "device_info", "com.iptv.app/device_info",
        [&](const QString& method, const QVariantMap& args) -> std::optional<QVariant> {
            if (method != "launchExternalPlayer") {
                return std::nullopt;
            }
            // An invalid QVariant is this test's signal for a host that throws; seen then keeps
            // the arguments of the call before.
            if (!answer.isValid()) {
                throw std::runtime_error("host failure");
            }
            seen = args;
            return answer;
        });
    EXPECT_TRUE(awaitTask(
        DeviceInfoService::launchExternalPlayer("http://h/s.ts", std::nullopt, &registry)));
    EXPECT_EQ(seen, (QVariantMap{{"url", "http://h/s.ts"}, {"title", "IPTV Stream"}}));
    awaitTask(DeviceInfoService::launchExternalPlayer("u", QString("News"), &registry));
    EXPECT_EQ(seen.value("title"), QVariant("News"));

    // QVariant("yes").toBool() would be true, so the second value shows that an answer which is
    // not a bool counts as failure. The third one makes the plugin throw, which must come back as
    // false and not as an exception.
    for (const QVariant& a : {QVariant(false), QVariant("yes"), QVariant()}) {
        answer = a;
        EXPECT_FALSE(awaitTask(DeviceInfoService::launchExternalPlayer("u", "t", &registry)));
    }
}

} // namespace
