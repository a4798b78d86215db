/*
 * Decides whether a stream should go to an external player and passes it to the launcher; both
 * answers come from injected functions, which the container constructor fills with the app's own.
 */
#include "features/vod/ExternalPlayerHandoff.h"

#include "core/services/DeviceInfoService.h"
#include "core/app/AppContainer.h"
#include "core/app/PlaybackChoices.h"

ExternalPlayerHandoff::ExternalPlayerHandoff(AppContainer& container)
    : ExternalPlayerHandoff(
          [choices = &container.get<PlaybackChoices>()] {
              return choices->buffering().currentEngine();
          },
          [](QString url, QString title) {
              return DeviceInfoService::launchExternalPlayer(std::move(url), std::move(title));
          }) {}

ExternalPlayerHandoff::ExternalPlayerHandoff(std::function<QString()> currentEngine, Launch launch)
    : m_currentEngine(std::move(currentEngine)), m_launch(std::move(launch)) {}

// The engine is asked on each call, so a changed choice counts at once. The match is
// case-sensitive, and without an engine function the answer is false.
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
