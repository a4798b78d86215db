#include "core/network/HttpClient.h"

#include "core/utils/LargeBuffer.h"
#include "core/utils/MemoryRelease.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <coroutine>
#include <memory>
#include <utility>

namespace {

constexpr int kMaxRedirects = 10;

// Which of our own limits ended a request; Qt's own transfer time-out is told apart by its
// cancellation error, since nothing else here cancels a reply.
enum class Expiry { None, Connect, Send, TooLarge, CutAtBound };

// A Qt error code that still comes with a real answer from the server (an HTTP error status),
// as opposed to a failure of the transport itself.
bool errorCarriesAnswer(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    if (code == 0) {
        return true;
    }
    if (code >= 201 && code <= 299) { // content errors: 401, 403, 404, 409, 410 ...
        return true;
    }
    if (code == QNetworkReply::ProtocolInvalidOperationError) { // 400
        return true;
    }
    return code >= 401 && code <= 499; // server errors: 5xx
}

// Reduces every address inside a message to scheme://host[:port], so that user names,
// passwords and tokens in paths or queries never reach a log or the screen.
QString redactAddresses(QString text) {
    static const QRegularExpression address(QStringLiteral(R"([a-zA-Z][a-zA-Z0-9+.\-]*://\S+)"));
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += HttpClient::redactedAddress(QUrl(m.captured()));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return QStringLiteral("%1 MB").arg(bytes / kMiB);
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

// Pieces of a body wait until this much has come before a worker copies them on.
constexpr qsizetype kBatchBytes = 1 << 20;
// At most this much of a body waits in the network stack for the UI thread to take it. Each
// take is a copy into fresh memory on the UI thread: at 2 MB a take held it for 10-20 ms during
// an import, at 512 KB it stays under 10.
constexpr qint64 kReadBufferBytes = 512 << 10;

// The threads that put bodies together; a body's pieces are copied by one task at a time.
QThreadPool& bodyThreads() {
    static QThreadPool pool;
    return pool;
}

// Puts a response body together from the pieces the network thread delivered. The UI thread
// only hands the pieces over (reading a reply's single pending piece does not copy it); a
// worker copies them into one buffer, in order, as they come. Copying a catalogue of tens of
// MB on the UI thread kept it from running for tens of ms at a time, and keeping every piece
// until the end would hold the body twice.
class BodyCollector : public std::enable_shared_from_this<BodyCollector> {
public:
    void expect(qint64 length) {
        const QMutexLocker lock(&m_mutex);
        m_expected = length;
    }

    void add(QByteArray piece) {
        if (piece.isEmpty()) {
            return;
        }
        const QMutexLocker lock(&m_mutex);
        m_pendingBytes += piece.size();
        m_pending.append(std::move(piece));
        if (!m_copying && m_pendingBytes >= kBatchBytes) {
            m_copying = true;
            m_copied = QtConcurrent::run(&bodyThreads(),
                                         [self = shared_from_this()] { self->copyPending(); });
        }
    }

    // Resolves once no copy is under way; no piece may be added after this is asked for.
    [[nodiscard]] QFuture<void> settled() {
        const QMutexLocker lock(&m_mutex);
        return m_copied;
    }

    // The whole body, once settled: what is still pending is small enough to copy here.
    [[nodiscard]] QByteArray take() {
        const QMutexLocker lock(&m_mutex);
        if (m_whole.isEmpty() && m_pending.size() == 1) {
            return std::exchange(m_pending.front(), {});
        }
        if (m_whole.isEmpty()) {
            m_whole.reserve(std::max<qsizetype>(m_pendingBytes, 0) + kReaderPadding);
        }
        for (QByteArray& piece : m_pending) {
            m_whole.append(std::exchange(piece, {}));
        }
        m_pending.clear();
        return std::exchange(m_whole, {});
    }

private:
    void copyPending() {
        for (;;) {
            QList<QByteArray> batch;
            {
                const QMutexLocker lock(&m_mutex);
                if (m_pending.isEmpty()) {
                    m_copying = false;
                    return;
                }
                batch.swap(m_pending);
                m_pendingBytes = 0;
                if (m_whole.isEmpty() && m_expected > 0 && m_expected < (qint64(1) << 31)) {
                    // The padding lets a JSON reader take the body in place.
                    m_whole.reserve(m_expected + kReaderPadding);
                    LargeBuffer::preferHugePages(m_whole.data(), size_t(m_whole.capacity()));
                }
            }
            // m_whole is only touched by one copying task at a time, and by take() after it.
            for (QByteArray& piece : batch) {
                m_whole.append(std::exchange(piece, {}));
            }
        }
    }

    static constexpr qsizetype kReaderPadding = 64;

    QMutex m_mutex;
    QList<QByteArray> m_pending;
    qsizetype m_pendingBytes = 0;
    qint64 m_expected = 0;
    bool m_copying = false;
    QFuture<void> m_copied = QtFuture::makeReadyFuture();
    QByteArray m_whole;
};

// Waits for a reply to finish, or to be deleted with its client: a screen or dialog that goes
// with its request in flight. QCoro's own wait on a reply only ends on finished(), so a deleted
// reply would leave this request's frame, and every frame awaiting it, suspended for good. The
// waiter then resumes on a later turn of the event loop, once whoever owned the client is gone
// and its guard says so, with the answer "Request cancelled".
class ReplyEnd {
public:
    explicit ReplyEnd(QNetworkReply* reply) : m_reply(reply) {}

    [[nodiscard]] bool await_ready() const { return m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiter) {
        auto resume = [waiter, resumed = std::make_shared<bool>(false)] {
            if (!std::exchange(*resumed, true)) {
                waiter.resume();
            }
        };
        m_finished = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
        m_destroyed = QObject::connect(m_reply, &QObject::destroyed, [resume] {
            QMetaObject::invokeMethod(qApp, resume, Qt::QueuedConnection);
        });
    }
    void await_resume() {
        QObject::disconnect(m_finished);
        QObject::disconnect(m_destroyed);
    }

private:
    QNetworkReply* m_reply;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

} // namespace

HttpClient::HttpClient(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() = default;

QString HttpClient::redactedAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return QStringLiteral("(address)");
    }
    QString out = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1) {
        out += QLatin1Char(':') + QString::number(url.port());
    }
    return out;
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, RequestOptions request) {
    co_return co_await send(Verb::Get, std::move(url), {}, {}, std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::head(QUrl url, RequestOptions request) {
    co_return co_await send(Verb::Head, std::move(url), {}, {}, std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, QByteArray body, QByteArray contentType,
                                           RequestOptions request) {
    co_return co_await send(Verb::Post, std::move(url), std::move(body), std::move(contentType),
                            std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, QJsonDocument json,
                                               RequestOptions request) {
    co_return co_await send(Verb::Post, std::move(url), json.toJson(QJsonDocument::Compact),
                            QByteArrayLiteral("application/json"), std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postForm(QUrl url, QUrlQuery form, RequestOptions request) {
    co_return co_await send(Verb::Post, std::move(url), form.toString(QUrl::FullyEncoded).toUtf8(),
                            QByteArrayLiteral("application/x-www-form-urlencoded"),
                            std::move(request));
}

QNetworkRequest HttpClient::buildRequest(const QUrl& url, const Headers& extra,
                                         const QByteArray& contentType,
                                         int receiveTimeoutMs) const {
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(kMaxRedirects);
    if (receiveTimeoutMs > 0) {
        req.setTransferTimeout(receiveTimeoutMs);
    }
    // Per-request headers win over defaults of the same name, whatever their spelling.
    Headers merged;
    auto put = [&merged](const QByteArray& name, const QByteArray& value) {
        for (auto& h : merged) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
                h = {name, value};
                return;
            }
        }
        merged.append({name, value});
    };
    if (!contentType.isEmpty()) {
        put(QByteArrayLiteral("Content-Type"), contentType);
    }
    for (const auto& h : m_options.defaultHeaders) {
        put(h.first, h.second);
    }
    for (const auto& h : extra) {
        put(h.first, h.second);
    }
    for (const auto& h : merged) {
        req.setRawHeader(h.first, h.second);
    }
    return req;
}

QCoro::Task<HttpResponse> HttpClient::send(Verb verb, QUrl url, QByteArray body,
                                           QByteArray contentType, RequestOptions request) {
    const int receiveMs =
        request.receiveTimeoutMs >= 0 ? request.receiveTimeoutMs : m_options.receiveTimeoutMs;
    const int sendMs = request.sendTimeoutMs >= 0 ? request.sendTimeoutMs : m_options.sendTimeoutMs;
    const ProgressCallback progress =
        request.onReceiveProgress ? request.onReceiveProgress : m_options.onReceiveProgress;
    const qint64 maxBody =
        request.maxBodyBytes >= 0 ? request.maxBodyBytes : m_options.maxBodyBytes;
    const QString where = redactedAddress(url);

    const QNetworkRequest req = buildRequest(url, request.headers, contentType, receiveMs);
    QNetworkReply* reply = nullptr;
    switch (verb) {
    case Verb::Get:
        reply = m_manager->get(req);
        break;
    case Verb::Head:
        reply = m_manager->head(req);
        break;
    case Verb::Post:
        reply = m_manager->post(req, body);
        break;
    }
    // Without a limit the network thread queues whatever the UI thread has not taken yet, and a
    // UI thread that was busy for a moment then receives tens of MB in one event: copying them
    // out kept it from running for 200 ms during a large import.
    reply->setReadBufferSize(kReadBufferBytes);

    auto expiry = std::make_shared<Expiry>(Expiry::None);
    const QPointer<QNetworkReply> guard(reply);
    auto expire = [expiry, guard](Expiry why) {
        if (!guard || guard->isFinished() || *expiry != Expiry::None) {
            return;
        }
        *expiry = why;
        // Aborting from the event loop rather than inside the timer's signal lets the awaiting
        // coroutine resume and tear everything down without destroying a timer mid-emit.
        QMetaObject::invokeMethod(guard, &QNetworkReply::abort, Qt::QueuedConnection);
    };

    // Qt has no connect time-out of its own: this one runs until the request has gone out (or
    // any sign of an answer arrives). Silence after that is Qt's transfer time-out.
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    if (m_options.connectTimeoutMs > 0) {
        connectTimer->setInterval(m_options.connectTimeoutMs);
        connect(connectTimer, &QTimer::timeout, reply, [expire] { expire(Expiry::Connect); });
        connectTimer->start();
    }
    // Uploading a body gets its own budget on top of the connection's.
    auto* sendTimer = new QTimer(reply);
    sendTimer->setSingleShot(true);
    if (sendMs > 0 && !body.isEmpty()) {
        sendTimer->setInterval(std::max(0, m_options.connectTimeoutMs) + sendMs);
        connect(sendTimer, &QTimer::timeout, reply, [expire] { expire(Expiry::Send); });
        sendTimer->start();
    }
    const bool hasBody = !body.isEmpty();
    auto connected = [connectTimer] { connectTimer->stop(); };
    auto answered = [connectTimer, sendTimer] {
        connectTimer->stop();
        sendTimer->stop();
    };
    connect(reply, &QNetworkReply::requestSent, reply, connected);
    connect(reply, &QNetworkReply::uploadProgress, reply,
            [connectTimer, sendTimer, hasBody](qint64 sent, qint64 total) {
                if (sent > 0) {
                    connectTimer->stop();
                }
                if (hasBody && total > 0 && sent >= total) {
                    sendTimer->stop();
                }
            });
    connect(reply, &QNetworkReply::metaDataChanged, reply, answered);
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [answered, progress](qint64 received, qint64 total) {
                answered();
                if (progress && (received > 0 || total > 0)) {
                    progress(received, total);
                }
            });

    auto collected = std::make_shared<BodyCollector>();
    const bool keepStart = m_options.keepStartOfLongerBody;
    connect(reply, &QNetworkReply::metaDataChanged, reply,
            [collected, guard, maxBody, keepStart, expire] {
                const qint64 announced =
                    guard->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                if (maxBody > 0 && announced > maxBody && !keepStart) {
                    expire(Expiry::TooLarge);
                    return;
                }
                collected->expect(maxBody > 0 ? std::min(announced, maxBody) : announced);
            });
    // Counted as it arrives, so that an answer without a length (or lying about it) is stopped
    // at the bound instead of filling memory.
    auto received = std::make_shared<qint64>(0);
    auto take = [collected, received, maxBody, keepStart, expire](QNetworkReply* from) {
        const qint64 available = from->bytesAvailable();
        if (available <= 0) {
            return;
        }
        const qint64 room = maxBody > 0 ? std::max<qint64>(maxBody - *received, 0) : available;
        *received += available;
        if (available <= room) {
            collected->add(from->read(available));
            return;
        }
        if (keepStart) {
            collected->add(from->read(room));
        }
        from->skip(from->bytesAvailable());
        expire(keepStart ? Expiry::CutAtBound : Expiry::TooLarge);
    };
    connect(reply, &QNetworkReply::readyRead, reply, [take, guard] { take(guard); });

    const HttpStatusPolicy policy = m_options.statusPolicy;
    co_await ReplyEnd(reply);

    HttpResponse out;
    if (!guard) {
        // The client went away with the request in flight; nothing of it may be touched now.
        out.errorText = QStringLiteral("Request cancelled (%1)").arg(where);
        if (policy == HttpStatusPolicy::Non2xxIsError) {
            throw HttpError(0, out.errorText);
        }
        co_return out;
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*expiry == Expiry::None && statusAttr.isValid() && errorCarriesAnswer(error)) {
        take(reply);
        // The last piece may be the one that crossed the bound.
        if (maxBody > 0 && *received > maxBody) {
            *expiry = keepStart ? Expiry::CutAtBound : Expiry::TooLarge;
        }
    }
    const bool gotAnswer =
        statusAttr.isValid() &&
        (*expiry == Expiry::CutAtBound || (*expiry == Expiry::None && errorCarriesAnswer(error)));
    if (gotAnswer) {
        out.hasResponse = true;
        out.truncated = *expiry == Expiry::CutAtBound;
        out.status = statusAttr.toInt();
        out.headers = reply->rawHeaderPairs();
    } else {
        switch (*expiry) {
        case Expiry::Connect:
            out.errorText = QStringLiteral("Connection timed out (%1)").arg(where);
            break;
        case Expiry::Send:
            out.errorText = QStringLiteral("Sending the request timed out (%1)").arg(where);
            break;
        case Expiry::CutAtBound: // answered above; reaching here means no status came
        case Expiry::TooLarge:
            out.errorText =
                QStringLiteral("The answer is larger than %1 (%2)").arg(sizeText(maxBody), where);
            break;
        case Expiry::None:
            if (error == QNetworkReply::OperationCanceledError) {
                out.errorText = QStringLiteral("Receive timed out (%1)").arg(where);
            } else if (error == QNetworkReply::TimeoutError) {
                out.errorText = QStringLiteral("Connection timed out (%1)").arg(where);
            } else {
                out.errorText = redactAddresses(reply->errorString());
                if (!out.errorText.contains(where)) {
                    out.errorText += QStringLiteral(" (%1)").arg(where);
                }
            }
            break;
        }
    }
    if (*expiry == Expiry::TooLarge) {
        // What was taken of a refused answer (up to its bound, hundreds of MB for a catalogue)
        // goes back to the system once the reply and its buffers are gone.
        connect(reply, &QObject::destroyed, [] { MemoryRelease::soon(); });
    }
    reply->deleteLater();
    if (out.hasResponse) {
        auto settling = collected->settled();
        co_await std::move(settling);
        out.body = collected->take();
    }

    if (policy == HttpStatusPolicy::Non2xxIsError && !out.isSuccess()) {
        if (!out.hasResponse) {
            throw HttpError(0, out.errorText);
        }
        throw HttpError(out.status, QStringLiteral("HTTP %1 from %2").arg(out.status).arg(where));
    }
    co_return out;
}
