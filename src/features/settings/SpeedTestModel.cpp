/*
 * Runs the speed test as a coroutine: find the provider, measure latency, time a download, then
 * judge the rate. Each step updates the members and emits changed(), which all the properties
 * share. Every run takes a number from m_run, and after each wait it checks that number before
 * touching the model, since the dialog may have been closed meanwhile. An uncancelled run ends in
 * finish(), whatever its outcome.
 */
#include "features/settings/SpeedTestModel.h"

#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <cmath>

SpeedTestModel::SpeedTestModel(DatabaseHelper& store, QObject* parent)
    : QObject(parent), m_store(store) {}

QString SpeedTestModel::speedText() const {
    return m_speed > 0 ? QString::number(m_speed, 'f', 1) : QStringLiteral("--");
}

QString SpeedTestModel::buttonLabel() const {
    return m_testing ? QStringLiteral("Testing...") : QStringLiteral("Start Speed Test");
}

QString SpeedTestModel::millisText(double ms) const {
    // Decided by the flag and not by the figure, because a measured jitter can truly be 0 and then
    // reads "< 1 ms".
    if (!m_latencyMeasured) {
        return QStringLiteral("--");
    }
    return ms < 1 ? QStringLiteral("< 1 ms")
                  : QString::number(std::lround(ms)) + QStringLiteral(" ms");
}

SpeedTestModel::Verdict SpeedTestModel::verdictFor(qint64 bytes, qint64 ms) {
    Verdict v;
    // At least one millisecond, so a download timed at 0 ms doesn't divide by zero.
    v.mbps = ConnectionSpeedProbe::megabitsPerSecond(bytes, std::max<qint64>(ms, 1));
    // Tested from the highest need down, and each limit counts as enough: 25 gives "4K", while 20
    // misses that but passes 8 and gives "HD".
    if (v.mbps >= kUltraHdMbps) {
        v.enoughFor = QStringLiteral("4K");
        v.status = kUltraHd;
    } else if (v.mbps >= kHdMbps) {
        v.enoughFor = QStringLiteral("HD");
        v.status = kHd;
    } else if (v.mbps >= kSdMbps) {
        v.enoughFor = QStringLiteral("SD");
        v.status = kSd;
    } else {
        v.enoughFor = QStringLiteral("Below SD");
        v.status = kBelowSd;
    }
    return v;
}

QString SpeedTestModel::detailFor(qint64 bytes, qint64 ms) {
    // Megabytes are decimal here: 1,048,576 bytes show as 1.0 MB.
    return QStringLiteral("Downloaded %1 MB in %2 s")
        .arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1)
        .arg(static_cast<double>(ms) / 1000.0, 0, 'f', 2);
}

void SpeedTestModel::start() {
    if (!m_testing) {
        run();
    }
}

void SpeedTestModel::cancel() {
    // Raised before the probe is cancelled, so a run that wakes up because of it already finds a
    // newer number and leaves the state alone.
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
    const QPointer<SpeedTestModel> self(this);
    // Captured by value: the run compares its own number with m_run, which cancel() or a later run
    // moves on.
    const int runId = ++m_run;
    // Still this run, on a model that still exists.
    const auto alive = [self, runId] { return self && self->m_run == runId; };
    m_testing = true;
    m_speed = 0;
    m_ping = 0;
    m_jitter = 0;
    m_pingMs = 0;
    m_jitterMs = 0;
    m_latencyMeasured = false;
    m_status = kLatency;
    m_enoughFor.clear();
    m_detail.clear();
    emit changed();

    auto resolving = ConnectionSpeedProbe::targetOf(m_store);
    const std::optional<ConnectionSpeedProbe::Target> target = co_await std::move(resolving);
    // Nothing of the model may be used before this test, as it can be destroyed during the wait.
    // The same holds after each wait below.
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
    // Unlike the ping, this may round to 0, since a perfectly steady line has no jitter.
    m_jitter = static_cast<int>(std::lround(latency.jitterMs));
    m_pingMs = latency.pingMs;
    m_jitterMs = latency.jitterMs;
    m_latencyMeasured = true;
    m_status = kThroughput;
    emit changed();

    // Samples only move the speed figure; the verdict waits for the totals. A late sample from a
    // cancelled run is dropped by alive().
    auto timing = m_probe.measureThroughput(target->downloads, [this, alive](double mbps) {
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
        // Samples may have left a figure behind; 0 makes speedText() show "--" again.
        m_speed = 0;
        finish(kUnreachable);
        co_return;
    }
    Verdict verdict = verdictFor(throughput.bytes, throughput.ms);
    // A small answer is mostly the round trip: its rate is shown, but it judges nothing.
    if (throughput.bytes < ConnectionSpeedProbe::kEnoughBytes) {
        // Left empty, this shows as "--" through enoughFor(), while the speed and the detail line
        // still appear.
        verdict.enoughFor.clear();
        verdict.status = kTooLittle;
    }
    // One decimal is what is shown; a figure that rounds to 0.0 still was measured.
    m_speed = std::max(0.1, verdict.mbps);
    m_enoughFor = verdict.enoughFor;
    m_detail = detailFor(throughput.bytes, throughput.ms);
    qCInfo(lcSettings).noquote() << "[SpeedTest]" << m_detail << "=" << verdict.mbps << "Mbps,"
                                 << "enough for" << verdict.enoughFor;
    finish(verdict.status);
}

// Clears the testing flag before emitting, so listeners reading buttonLabel() already get the
// start label.
void SpeedTestModel::finish(const QString& status) {
    m_testing = false;
    m_status = status;
    emit changed();
}
