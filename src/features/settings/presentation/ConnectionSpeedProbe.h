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
// latency, and a timed download (a stream first, the catalogue when the stream gives too little)
// for throughput. Addresses carry the account's credentials; nothing here logs them.
class ConnectionSpeedProbe : public QObject {
    Q_OBJECT

public:
    // Where the measurements go: a small request's address and the downloads to time, in order.
    struct Target {
        QUrl pingUrl;
        QList<QUrl> downloadUrls;
    };
    struct Latency {
        bool reachable = false;
        double pingMs = 0;
        double jitterMs = 0;
    };
    struct Throughput {
        qint64 bytes = 0;
        double mbps = 0;
    };
    // Told the throughput so far while a download runs.
    using SampleCallback = std::function<void(double mbps)>;

    static constexpr int kPingSamples = 5;
    static constexpr int kDownloadWindowMs = 6000;
    static constexpr qint64 kDownloadByteCap = 64LL * 1024 * 1024;
    // Less than this says more about the request than about the line.
    static constexpr qint64 kEnoughBytes = 256 * 1024;

    explicit ConnectionSpeedProbe(QObject* parent = nullptr);
    ~ConnectionSpeedProbe() override;

    // The active playlist's provider; nothing when there is no playlist.
    static QCoro::Task<std::optional<Target>> targetOf(DatabaseHelper& store);

    QCoro::Task<Latency> measureLatency(QUrl url);
    // Tries each address until one delivers enough within the window (shared by all of them).
    QCoro::Task<Throughput> measureThroughput(QList<QUrl> urls, SampleCallback onSample = {});
    // Ends a measurement in progress: it returns what it has so far.
    void cancel();

    void setDownloadWindowMs(int ms) { m_windowMs = ms; }

private:
    QCoro::Task<Throughput> download(QUrl url, qint64 budgetMs, SampleCallback onSample);

    HttpClient* m_http;
    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_active;
    bool m_cancelled = false;
    int m_windowMs = kDownloadWindowMs;
};
