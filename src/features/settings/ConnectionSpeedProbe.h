#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class DatabaseHelper;
class HttpClient;
class QNetworkAccessManager;
class QNetworkReply;

// Measures the line to the active playlist's provider: round trips of a few small requests for
// latency, and a timed download of a bounded size for throughput: the start of a film (a byte
// range of its file, which a provider sends as fast as the line allows), else the catalogue
// answer. Never a live stream: it is sent at the pace it plays, whatever the line could carry.
// Addresses carry the account's credentials; nothing here logs them.
class ConnectionSpeedProbe : public QObject {
    Q_OBJECT

public:
    // One download to time: the address, and whether to ask for its first bytes only.
    struct Download {
        QUrl url;
        bool ranged = false;
    };
    // Where the measurements go: a small request's address and the downloads to time, in order.
    struct Target {
        QUrl pingUrl;
        QList<Download> downloads;
    };
    struct Latency {
        bool reachable = false;
        double pingMs = 0;
        double jitterMs = 0;
    };
    struct Throughput {
        qint64 bytes = 0;
        qint64 ms = 0;
        double mbps = 0;
    };
    // Told the throughput so far while a download runs.
    using SampleCallback = std::function<void(double mbps)>;

    static constexpr int kPingSamples = 5;
    // A download ends at whichever comes first.
    static constexpr int kDownloadWindowMs = 5000;
    static constexpr qint64 kDownloadByteCap = 8LL * 1024 * 1024;
    // Less than this says more about the request than about the line.
    static constexpr qint64 kEnoughBytes = 256 * 1024;

    explicit ConnectionSpeedProbe(QObject* parent = nullptr);
    ~ConnectionSpeedProbe() override;

    // The active playlist's provider; nothing when there is no playlist.
    static QCoro::Task<std::optional<Target>> targetOf(DatabaseHelper& store);

    QCoro::Task<Latency> measureLatency(QUrl url);
    // Tries each address until one delivers enough within the window (shared by all of them).
    QCoro::Task<Throughput> measureThroughput(QList<Download> downloads,
                                              SampleCallback onSample = {});
    // Megabits per second of `bytes` received in `ms`.
    [[nodiscard]] static double megabitsPerSecond(qint64 bytes, qint64 ms);
    // Ends a measurement in progress: it returns what it has so far.
    void cancel();

    void setDownloadWindowMs(int ms) { m_windowMs = ms; }

private:
    QCoro::Task<Throughput> download(Download what, qint64 budgetMs, SampleCallback onSample);

    HttpClient* m_http;
    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_active;
    bool m_cancelled = false;
    int m_windowMs = kDownloadWindowMs;
};
