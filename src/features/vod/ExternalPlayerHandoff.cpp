#include "features/vod/ExternalPlayerHandoff.h"

#include "core/services/DeviceInfoService.h"
#include "core/services/StreamBufferService.h"

ExternalPlayerHandoff::ExternalPlayerHandoff()
    : ExternalPlayerHandoff([] { return StreamBufferService::currentEngine(); },
                            [](QString url, QString title) {
                                return DeviceInfoService::launchExternalPlayer(std::move(url),
                                                                               std::move(title));
                            }) {}

ExternalPlayerHandoff::ExternalPlayerHandoff(std::function<QString()> currentEngine, Launch launch)
    : m_currentEngine(std::move(currentEngine)), m_launch(std::move(launch)) {}

bool ExternalPlayerHandoff::isWanted() const {
    return m_currentEngine && m_currentEngine().contains(QStringLiteral("External"));
}

QCoro::Task<bool> ExternalPlayerHandoff::launch(QString url, QString title) const {
    if (!m_launch) {
        co_return false;
    }
    auto call = m_launch(std::move(url), std::move(title));
    co_return co_await std::move(call);
}
