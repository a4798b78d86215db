/*
 * Seeds the settings store with starting playback choices and passes a stream address to the host
 * for playing elsewhere. A process-wide flag lets initialize() reach setupInitialDefaults() once
 * per run, and a stored marker keeps later starts from writing the defaults again. A standard
 * exception from the store ends as a warning here, and a failing channel call ends as false.
 */
#include "core/services/DeviceInfoService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/platform/PluginRegistry.h"
#include "core/services/NativeMethodChannel.h"
#include "core/services/StreamBufferService.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace {

bool g_hasRun = false;

} // namespace

bool DeviceInfoService::hasRun() {
    return g_hasRun;
}

void DeviceInfoService::resetForNewProcess() {
    g_hasRun = false;
}

QCoro::Task<> DeviceInfoService::initialize(DatabaseHelper& store) {
    if (g_hasRun) {
        co_return;
    }
    // Set before the first suspension, so a second call made while the writes are still pending
    // returns at once instead of starting them again.
    g_hasRun = true;
    co_await setupInitialDefaults(store);
}

QCoro::Task<> DeviceInfoService::setupInitialDefaults(DatabaseHelper& store) {
    try {
        auto check = store.getSetting(settingkeys::kInitialSetupDone);
        const std::optional<QString> done = co_await std::move(check);
        // Presence alone counts: whatever value the marker holds, the defaults are skipped.
        if (done) {
            co_return;
        }
        const std::pair<QString, QString> defaults[] = {
            {settingkeys::kPlayerEngine, StreamBufferService::fastModeEngineTitle},
            {settingkeys::kBufferProfile, QStringLiteral("fastStart")},
            {settingkeys::kVideoDecoder, StreamBufferService::defaultDecoderTitle},
            {settingkeys::kLiteMode, QStringLiteral("true")},
            {settingkeys::kInitialSetupDone, QStringLiteral("true")},
        };
        // Written one after another with the marker last: a throw at the third write leaves the
        // marker unset, and the next start begins again from the first.
        for (const auto& [key, value] : defaults) {
            auto write = store.setSetting(key, value);
            co_await std::move(write);
        }
    } catch (const std::exception& e) {
        qCWarning(lcDevice).noquote() << "[DeviceInfo] first-run defaults not written:" << e.what();
    }
}

QCoro::Task<bool> DeviceInfoService::launchExternalPlayer(QString url, std::optional<QString> title,
                                                          PluginRegistry* registry) {
    NativeMethodChannel channel(Plugins::kDeviceInfoChannel, registry);
    const QVariantMap arguments{
        {QStringLiteral("url"), url},
        {QStringLiteral("title"), title ? *title : QStringLiteral("IPTV Stream")},
    };
    try {
        auto call = channel.invokeMethod(QStringLiteral("launchExternalPlayer"), arguments);
        const std::optional<QVariant> answer = co_await std::move(call);
        // Only a real boolean true counts; the text "true" gives false.
        co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
    } catch (...) {
        co_return false;
    }
}
