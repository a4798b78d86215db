#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class AppContainer;

// The details screens' hand-off of a stream to an external player: wanted while the chosen
// engine's title names one. A container holder, so tests swap in their own engine and launcher.
class ExternalPlayerHandoff {
public:
    using Launch = std::function<QCoro::Task<bool>(QString url, QString title)>;

    // The app's engine choice and the host's launcher.
    explicit ExternalPlayerHandoff(AppContainer& container);
    ExternalPlayerHandoff(std::function<QString()> currentEngine, Launch launch);

    [[nodiscard]] bool isWanted() const;
    // True when the host took the stream.
    QCoro::Task<bool> launch(QString url, QString title) const;

private:
    std::function<QString()> m_currentEngine;
    Launch m_launch;
};
