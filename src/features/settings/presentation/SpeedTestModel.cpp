/*
 * Runs the speed test as one coroutine: find the target, measure latency, then throughput, and end
 * with a verdict. Each stage writes the shared figures and emits one common signal that refreshes
 * all properties. Because cancel() or destruction can happen while the coroutine is suspended, it
 * checks alive() after each wait before touching any member.
 */
#include "features/settings/presentation/SpeedTestModel.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

SpeedTestModel::SpeedTestModel(DatabaseHelper& store, QObject* parent)
    : QObject(parent), m_store(store) {}

QString SpeedTestModel::speedText() const {
    return m_speed > 0 ? QString::number(m_speed, 'f', 1) : QStringLiteral("--");
}

QString SpeedTestModel::bufferQuality() const {
    if (m_speed > 50) {
        return QStringLiteral("Optimal");
    }
    return m_speed > 0 ? QStringLiteral("Good") : QStringLiteral("--");
}

QString SpeedTestModel::buttonLabel() const {
    return m_testing ? QStringLiteral("Testing...") : QStringLiteral("Start Speed Test");
}

QString SpeedTestModel::millisText(int ms) {
    // Zero means not measured, which is why run() raises a ping that rounds to 0 up to 1.
    return ms < 1 ? QStringLiteral("--") : QString::number(ms) + QStringLiteral(" ms");
}

QString SpeedTestModel::verdict(double mbps) {
    // Both limits are exclusive: 50.1 gives kUltraHd, exactly 50 gives kFullHd, and exactly 10
    // gives kSlow.
    if (mbps > 50) {
        return kUltraHd;
    }
    return mbps > 10 ? kFullHd : kSlow;
}

void SpeedTestModel::start() {
    if (!m_testing) {
        run();
    }
}

void SpeedTestModel::cancel() {
    // Raised before the probe is cancelled, so a run that resumes because of the cancel already
    // finds itself outdated and leaves the state alone.
    ++m_run;
    m_probe.cancel();
    if (m_testing) {
        m_testing = false;
        emit changed();
    }
}

QCoro::Task<> SpeedTestModel::run() {
    if (m_testing) {
        co_return;
    }
    // Becomes null when the model is destroyed. The check in alive() tests it first, so m_run is
    // not read from a deleted object.
    const QPointer<SpeedTestModel> self(this);
    const int runId = ++m_run;
    // Still this run, on a model that still exists.
    const auto alive = [self, runId] { return self && self->m_run == runId; };
    m_testing = true;
    m_speed = 0;
    m_ping = 0;
    m_jitter = 0;
    m_status = kLatency;
    emit changed();

    auto resolving = ConnectionSpeedProbe::targetOf(m_store);
    const std::optional<ConnectionSpeedProbe::Target> target = co_await std::move(resolving);
    if (!alive()) {
        co_return;
    }
    if (!target) {
        finish(kNoPlaylist);
        co_return;
    }
    auto pinging = m_probe.measureLatency(target->pingUrl);
    const ConnectionSpeedProbe::Latency latency = co_await std::move(pinging);
    if (!alive()) {
        co_return;
    }
    if (!latency.reachable) {
        finish(kUnreachable);
        co_return;
    }
    // A loopback answer takes well under a millisecond; it still was an answer.
    m_ping = std::max(1, static_cast<int>(std::lround(latency.pingMs)));
    m_jitter = static_cast<int>(std::lround(latency.jitterMs));
    m_status = kThroughput;
    emit changed();

    auto timing = m_probe.measureThroughput(target->downloadUrls, [this, alive](double mbps) {
        if (alive()) {
            m_speed = mbps;
            emit changed();
        }
    });
    const ConnectionSpeedProbe::Throughput throughput = co_await std::move(timing);
    if (!alive()) {
        co_return;
    }
    if (throughput.bytes <= 0) {
        // Progress reports may already have set a figure; clearing it makes the failed run show
        // "--".
        m_speed = 0;
        finish(kUnreachable);
        co_return;
    }
    // One decimal is what is shown; a figure that rounds to 0.0 still was measured.
    m_speed = std::max(0.1, throughput.mbps);
    finish(verdict(m_speed));
}

void SpeedTestModel::finish(const QString& status) {
    m_testing = false;
    m_status = status;
    emit changed();
}
