#pragma once

#include "features/settings/presentation/ConnectionSpeedProbe.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class DatabaseHelper;

// The speed test dialog's state: latency, then throughput, measured against the active
// playlist's provider. Figures rise while the download runs; "--" stands for "not measured".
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
    Q_PROPERTY(QString bufferQuality READ bufferQuality NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the settings screen")

public:
    static inline const QString kReady = QStringLiteral("Ready to test your connection speed");
    static inline const QString kLatency = QStringLiteral("Testing connection latency...");
    static inline const QString kThroughput =
        QStringLiteral("Measuring stream download throughput...");
    static inline const QString kUltraHd =
        QStringLiteral("Ready for 4K Ultra HD & 60fps Live Streams");
    static inline const QString kFullHd = QStringLiteral("Good for Full HD live streams");
    static inline const QString kSlow =
        QStringLiteral("Slow connection: HD streams may buffer, try High Stability");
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
    [[nodiscard]] QString pingText() const { return millisText(m_ping); }
    [[nodiscard]] QString jitterText() const { return millisText(m_jitter); }
    [[nodiscard]] QString bufferQuality() const;
    [[nodiscard]] QString buttonLabel() const;
    [[nodiscard]] ConnectionSpeedProbe& probe() { return m_probe; }

    // Starts a run unless one is going; the returned task ends with it.
    QCoro::Task<> run();
    Q_INVOKABLE void start();
    // The dialog closed: the run stops where it is.
    void cancel();

    // What the figures say once a run has ended.
    [[nodiscard]] static QString verdict(double mbps);

signals:
    void changed();

private:
    [[nodiscard]] static QString millisText(int ms);
    void finish(const QString& status);

    DatabaseHelper& m_store;
    ConnectionSpeedProbe m_probe;
    bool m_testing = false;
    // Each run has a number; a cancelled run finds a newer one and stops.
    int m_run = 0;
    double m_speed = 0;
    int m_ping = 0;
    int m_jitter = 0;
    QString m_status = kReady;
};
