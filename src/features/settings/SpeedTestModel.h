#pragma once

#include "features/settings/ConnectionSpeedProbe.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class DatabaseHelper;

// The speed test dialog's state: latency, then throughput, measured against the active
// playlist's provider, and what that throughput is enough for. Figures rise while the download
// runs; "--" stands for "not measured".
class SpeedTestModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(double speed READ speed NOTIFY changed)
    Q_PROPERTY(int ping READ ping NOTIFY changed)
    Q_PROPERTY(int jitter READ jitter NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    Q_PROPERTY(QString pingText READ pingText NOTIFY changed)
    Q_PROPERTY(QString jitterText READ jitterText NOTIFY changed)
    Q_PROPERTY(QString enoughFor READ enoughFor NOTIFY changed)
    // How much was downloaded in how long; empty until a download was timed.
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the settings screen")

public:
    static inline const QString kReady = QStringLiteral("Ready to test your connection speed");
    static inline const QString kLatency = QStringLiteral("Testing connection latency...");
    static inline const QString kThroughput =
        QStringLiteral("Measuring stream download throughput...");
    // What a stream of each kind needs, in Mbit/s.
    static constexpr double kUltraHdMbps = 25;
    static constexpr double kHdMbps = 8;
    static constexpr double kSdMbps = 3;
    static inline const QString kUltraHd =
        QStringLiteral("Enough for 4K Ultra HD streams (25 Mbps and up)");
    static inline const QString kHd = QStringLiteral("Enough for HD streams; 4K needs 25 Mbps");
    static inline const QString kSd = QStringLiteral("Enough for SD streams; HD needs 8 Mbps");
    static inline const QString kBelowSd =
        QStringLiteral("Below 3 Mbps: even SD streams may stutter");
    static inline const QString kTooLittle =
        QStringLiteral("The provider had too little to download for a verdict (no film to sample)");
    static inline const QString kUnreachable =
        QStringLiteral("Could not reach your provider. Check your connection and try again.");
    static inline const QString kNoPlaylist =
        QStringLiteral("No playlist yet: the test measures the line to your provider.");

    explicit SpeedTestModel(DatabaseHelper& store, QObject* parent = nullptr);

    [[nodiscard]] bool testing() const { return m_testing; }
    [[nodiscard]] double speed() const { return m_speed; }
    [[nodiscard]] int ping() const { return m_ping; }
    [[nodiscard]] int jitter() const { return m_jitter; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString speedText() const;
    [[nodiscard]] QString pingText() const { return millisText(m_pingMs); }
    [[nodiscard]] QString jitterText() const { return millisText(m_jitterMs); }
    [[nodiscard]] QString enoughFor() const {
        return m_enoughFor.isEmpty() ? QStringLiteral("--") : m_enoughFor;
    }
    [[nodiscard]] QString detail() const { return m_detail; }
    [[nodiscard]] QString buttonLabel() const;
    [[nodiscard]] ConnectionSpeedProbe& probe() { return m_probe; }

    // Starts a run unless one is going; the returned task ends with it.
    QCoro::Task<> run();
    Q_INVOKABLE void start();
    // The dialog closed: the run stops where it is.
    void cancel();

    // What a download of `bytes` in `ms` says: the rate, what it is enough for ("4K", "HD",
    // "SD" or "Below SD") and the status line.
    struct Verdict {
        double mbps = 0;
        QString enoughFor;
        QString status;
    };
    [[nodiscard]] static Verdict verdictFor(qint64 bytes, qint64 ms);
    // "Downloaded 8.4 MB in 0.52 s".
    [[nodiscard]] static QString detailFor(qint64 bytes, qint64 ms);

signals:
    void changed();

private:
    // "--" when not measured, "< 1 ms" for a measured figure below a millisecond.
    [[nodiscard]] QString millisText(double ms) const;
    void finish(const QString& status);

    DatabaseHelper& m_store;
    ConnectionSpeedProbe m_probe;
    bool m_testing = false;
    // Each run has a number; a cancelled run finds a newer one and stops.
    int m_run = 0;
    double m_speed = 0;
    int m_ping = 0;
    int m_jitter = 0;
    // As measured; the latency figures exist once the provider answered.
    double m_pingMs = 0;
    double m_jitterMs = 0;
    bool m_latencyMeasured = false;
    QString m_status = kReady;
    QString m_enoughFor;
    QString m_detail;
};
