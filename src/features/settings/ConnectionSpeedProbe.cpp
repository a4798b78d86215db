/*
 * Works out which addresses to test, then times them. targetOf() turns the active playlist into a
 * small request's address and a list of downloads; measureLatency() times repeated HEAD requests
 * to the first, and measureThroughput() runs the downloads one after another through download()
 * under a shared time window. The two measurements share the cancel flag, which each clears when
 * it starts, so they are meant to run one after the other.
 */
#include "features/settings/ConnectionSpeedProbe.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Providers admit players by their User-Agent; the test asks as the player does.
const QByteArray kProbeUserAgent = QByteArrayLiteral("VLC/3.0.9 LibVLC/3.0.9");
// Used in three places: the connect and receive limits of the HEAD requests, the transfer timeout
// of a download, and the extra wait after a download's budget.
constexpr int kPingTimeoutMs = 5000;
// The least time between two throughput reports to the caller, however often data arrives.
constexpr qint64 kSampleEveryMs = 250;

} // namespace

// Bytes times 8 gives bits, and bits per millisecond divided by 1000 gives megabits per second:
// 1,000,000 bytes in 1000 ms is 8.0. A time of zero or less gives 0 instead of a division by zero.
double ConnectionSpeedProbe::megabitsPerSecond(qint64 bytes, qint64 ms) {
    return ms > 0 ? static_cast<double>(bytes) * 8.0 / 1000.0 / static_cast<double>(ms) : 0.0;
}

ConnectionSpeedProbe::ConnectionSpeedProbe(QObject* parent)
    : QObject(parent), m_http(new HttpClient({.connectTimeoutMs = kPingTimeoutMs,
                                              .receiveTimeoutMs = kPingTimeoutMs,
                                              .defaultHeaders = {{"User-Agent", kProbeUserAgent}}},
                                             this)),
      m_manager(new QNetworkAccessManager(this)) {}

ConnectionSpeedProbe::~ConnectionSpeedProbe() {
    cancel();
}

// The film, if there is a usable one, goes first and the catalogue last, because
// measureThroughput() tries them in this order. For a playlist that is not "Xtream", the ping and
// the catalogue share the playlist's own address.
QCoro::Task<std::optional<ConnectionSpeedProbe::Target>>
ConnectionSpeedProbe::targetOf(DatabaseHelper& store) {
    auto readPlaylist = store.getActivePlaylist();
    const std::optional<Record> playlist = co_await std::move(readPlaylist);
    if (!playlist) {
        co_return std::nullopt;
    }
    const QString url = record::textOf(*playlist, QStringLiteral("url")).trimmed();
    if (url.isEmpty()) {
        co_return std::nullopt;
    }
    Target target;
    QUrl catalogue;
    if (record::textOf(*playlist, QStringLiteral("type")) == QLatin1String("Xtream")) {
        const XtreamAddress account(url, record::textOf(*playlist, QStringLiteral("username")),
                                    record::textOf(*playlist, QStringLiteral("password")));
        target.pingUrl = account.api();
        catalogue = account.api(QStringLiteral("get_live_streams"));
    } else {
        target.pingUrl = QUrl(url);
        catalogue = QUrl(url);
    }
    auto readFilm = store.getRecentlyAddedChannels(QStringLiteral("movie"), 1);
    const RecordList films = co_await std::move(readFilm);
    if (!films.isEmpty()) {
        const QUrl film(record::textOf(films.first(), QStringLiteral("stream_url")).trimmed());
        // A bare name such as "film.mp4" parses as a valid but relative address, so the scheme is
        // checked as well.
        if (film.isValid() && !film.scheme().isEmpty()) {
            target.downloads << Download{film, true};
        }
    }
    target.downloads << Download{catalogue, false};
    co_return target;
}

// Returns the mean round trip and the mean change between neighbouring samples. The result stays
// unreachable if the opening request or all timed ones get no response.
QCoro::Task<ConnectionSpeedProbe::Latency> ConnectionSpeedProbe::measureLatency(QUrl url) {
    m_cancelled = false;
    // The dialog may close, and the probe go with it, while a round trip is on its way.
    const QPointer<ConnectionSpeedProbe> self(this);
    Latency result;
    // The first round trip also opens the connection; it only tells whether anybody answers.
    auto opening = m_http->head(url);
    const HttpResponse first = co_await std::move(opening);
    // The pointer is tested first, since m_cancelled belongs to the probe and may not be read once
    // it is gone.
    if (!self || !first.hasResponse || m_cancelled) {
        co_return result;
    }
    QList<double> samples;
    for (int i = 0; i < kPingSamples && !m_cancelled; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto request = m_http->head(url);
        const HttpResponse answer = co_await std::move(request);
        if (!self) {
            co_return result;
        }
        // A round trip without a response is left out instead of being counted as a slow one, so
        // fewer than five samples may remain.
        if (answer.hasResponse) {
            samples << static_cast<double>(timer.nsecsElapsed()) / 1e6;
        }
    }
    if (samples.isEmpty()) {
        co_return result;
    }
    double sum = 0;
    for (const double s : samples) {
        sum += s;
    }
    // Samples of 20, 26 and 23 ms give a ping of 23 ms and a jitter of (6 + 3) / 2 = 4.5 ms. A
    // single sample has no neighbour, so its jitter is 0.
    double spread = 0;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        spread += std::abs(samples[i] - samples[i - 1]);
    }
    result.reachable = true;
    result.pingMs = sum / static_cast<double>(samples.size());
    result.jitterMs = samples.size() > 1 ? spread / static_cast<double>(samples.size() - 1) : 0.0;
    co_return result;
}

QCoro::Task<ConnectionSpeedProbe::Throughput>
ConnectionSpeedProbe::measureThroughput(QList<Download> downloads, SampleCallback onSample) {
    m_cancelled = false;
    Throughput best;
    QElapsedTimer window;
    window.start();
    for (const Download& what : downloads) {
        // What earlier downloads used is taken off: after 1800 ms of a 5000 ms window, the next
        // one gets 3200 ms.
        const qint64 left = m_windowMs - window.elapsed();
        if (m_cancelled || left <= 0) {
            break;
        }
        auto timed = download(what, left, onSample);
        const Throughput got = co_await std::move(timed);
        // Compared by bytes, not by speed, so a tiny quick answer does not displace a larger
        // sample.
        if (got.bytes > best.bytes) {
            best = got;
        }
        if (got.bytes >= kEnoughBytes) {
            co_return got;
        }
    }
    co_return best;
}

QCoro::Task<ConnectionSpeedProbe::Throughput>
ConnectionSpeedProbe::download(Download what, qint64 budgetMs, SampleCallback onSample) {
    QNetworkRequest request(what.url);
    if (what.ranged) {
        // Both ends of a byte range are inclusive, hence the minus one: bytes 0 to 8388607 are
        // exactly 8 MiB.
        request.setRawHeader("Range", "bytes=0-" + QByteArray::number(kDownloadByteCap - 1));
    }
    request.setRawHeader("User-Agent", kProbeUserAgent);
    // Compressed answers would measure the compression, not the line.
    request.setRawHeader("Accept-Encoding", "identity");
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kPingTimeoutMs);
    // Timed from the request: one round trip is a small share of the window, and a body that
    // arrives in one piece still gives a sane figure.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QNetworkReply* reply = m_manager->get(request);
    m_active = reply;
    qint64 bytes = 0;
    qint64 lastSampleMs = 0;
    // The handler captures this coroutine's locals by reference, so it must be disconnected before
    // the function returns.
    connect(reply, &QNetworkReply::readyRead, this, [&, reply] {
        // Only the amount matters; the body is dropped as it comes.
        bytes += reply->readAll().size();
        const qint64 elapsed = sinceStart.elapsed();
        if (onSample && elapsed - lastSampleMs >= kSampleEveryMs) {
            lastSampleMs = elapsed;
            onSample(megabitsPerSecond(bytes, elapsed));
        }
        // Needed for ranged requests too, as a server may ignore the range and send the whole
        // file. The last chunk can take the count slightly past the cap.
        if (bytes >= kDownloadByteCap) {
            reply->abort();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // Aborting makes the reply finish, which ends the wait below; the bytes counted so far still
    // form the result.
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(static_cast<int>(budgetMs));

    // Waits 5000 ms longer than the deadline, so that the abort normally ends the download and
    // this limit is only a backstop.
    auto finished =
        qCoro(reply).waitForFinished(std::chrono::milliseconds(budgetMs + kPingTimeoutMs));
    co_await std::move(finished);
    deadline.stop();
    disconnect(reply, nullptr, this, nullptr);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 elapsed = sinceStart.elapsed();
    reply->deleteLater();
    Throughput result;
    // An error page is not the provider's line speed.
    if (status >= 200 && status < 300) {
        result.bytes = bytes;
        result.ms = std::max<qint64>(elapsed, 1);
        result.mbps = megabitsPerSecond(bytes, result.ms);
    }
    co_return result;
}

// The flag stops the loops before their next request, and the abort ends a running download at
// once. A HEAD request already on its way is not aborted; it ends with its answer or its timeout.
void ConnectionSpeedProbe::cancel() {
    m_cancelled = true;
    if (m_active) {
        m_active->abort();
    }
}
