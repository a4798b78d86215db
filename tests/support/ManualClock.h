#pragma once

#include "core/utils/Clock.h"

#include <QPointer>

#include <map>
#include <utility>

// A clock that only moves when the test says so. advance() fires every due timer in deadline
// order (timers started by a firing callback fire too when they fall inside the step).
class ManualClock final : public Clock {
public:
    [[nodiscard]] qint64 nowMs() const override { return m_now; }
    // Wall-clock time moves with the manual clock from a fixed start (setWallTime moves it).
    [[nodiscard]] QDateTime wallTime() const override {
        return m_wallStart.addMSecs(m_now - m_wallStartMs);
    }
    void setWallTime(const QDateTime& time) {
        m_wallStart = time;
        m_wallStartMs = m_now;
    }

    TimerId start(qint64 delayMs, QObject* context, std::function<void()> callback) override {
        const TimerId id = ++m_lastId;
        m_pending.emplace(
            std::make_pair(m_now + std::max<qint64>(0, delayMs), id),
            Pending{context != nullptr, QPointer<QObject>(context), std::move(callback)});
        return id;
    }

    void cancel(TimerId id) override {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->first.second == id) {
                m_pending.erase(it);
                return;
            }
        }
    }

    void advance(qint64 ms) {
        const qint64 end = m_now + ms;
        while (!m_pending.empty() && m_pending.begin()->first.first <= end) {
            auto node = m_pending.extract(m_pending.begin());
            m_now = node.key().first;
            if (!node.mapped().bound || node.mapped().context) {
                node.mapped().callback();
            }
        }
        m_now = end;
    }

    [[nodiscard]] int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    struct Pending {
        bool bound;
        QPointer<QObject> context;
        std::function<void()> callback;
    };
    std::map<std::pair<qint64, TimerId>, Pending> m_pending;
    qint64 m_now = 1'000'000;
    QDateTime m_wallStart = QDateTime::currentDateTime();
    qint64 m_wallStartMs = 1'000'000;
    TimerId m_lastId = 0;
};
