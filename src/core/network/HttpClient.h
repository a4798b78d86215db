#pragma once

#include "core/network/HttpError.h"
#include "core/network/HttpResponse.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
// (bytes received, total bytes or -1 when the server did not say)
using HttpProgressCallback = std::function<void(qint64 received, qint64 total)>;

enum class HttpStatusPolicy {
    // Every HTTP status is an ordinary response; nothing throws. A request that got no answer at
    // all returns hasResponse = false with errorText.
    EveryStatusIsResponse,
    // Anything but a 2xx answer throws HttpError: a non-2xx status (status set) or a request that
    // got no answer (status 0).
    Non2xxIsError,
};

// How an owner configures its client.
struct HttpClientOptions {
    // Until the connection is up and the request has gone out.
    int connectTimeoutMs = 15000;
    // Longest silence while the answer is awaited or received.
    int receiveTimeoutMs = 30000;
    // Extra time allowed to upload a request body; 0 leaves the body under the connect and
    // receive limits only.
    int sendTimeoutMs = 0;
    HttpHeaders defaultHeaders{};
    HttpStatusPolicy statusPolicy = HttpStatusPolicy::EveryStatusIsResponse;
    HttpProgressCallback onReceiveProgress{};
    // Largest answer body taken, in bytes (0: no bound). A longer answer ends the request with
    // no response and errorText saying so, as soon as its length is announced or reached.
    qint64 maxBodyBytes = 0;
    // Instead, a longer answer is cut at the bound and delivered, `truncated` set: for checks
    // that need only the status and the start of the body.
    bool keepStartOfLongerBody = false;
};

// Per-request additions: headers override defaults of the same name; a progress callback here
// replaces the client's for this request; time-outs of -1 keep the client's.
struct HttpRequestOptions {
    HttpHeaders headers{};
    HttpProgressCallback onReceiveProgress{};
    int sendTimeoutMs = -1;
    int receiveTimeoutMs = -1;
    // -1 keeps the client's bound, 0 lifts it.
    qint64 maxBodyBytes = -1;
};

// The one wrapper over QNetworkAccessManager. Each owner (importer, guide service, panel client,
// ...) keeps its own client configured with its time-outs, headers and status policy. Requests are
// coroutines; they must be awaited on the thread that created the client, and the client must
// outlive them.
class HttpClient : public QObject {
    Q_OBJECT
public:
    using Headers = HttpHeaders;
    using ProgressCallback = HttpProgressCallback;
    using StatusPolicy = HttpStatusPolicy;
    using Options = HttpClientOptions;
    using RequestOptions = HttpRequestOptions;

    explicit HttpClient(Options options, QObject* parent = nullptr);
    ~HttpClient() override;

    [[nodiscard]] const Options& options() const { return m_options; }

    QCoro::Task<HttpResponse> get(QUrl url, RequestOptions request = {});
    QCoro::Task<HttpResponse> head(QUrl url, RequestOptions request = {});
    QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, QByteArray contentType,
                                   RequestOptions request = {});
    QCoro::Task<HttpResponse> postJson(QUrl url, QJsonDocument json, RequestOptions request = {});
    QCoro::Task<HttpResponse> postForm(QUrl url, QUrlQuery form, RequestOptions request = {});

    // scheme://host[:port] of an address: what logs and messages may show of it.
    [[nodiscard]] static QString redactedAddress(const QUrl& url);

private:
    enum class Verb { Get, Head, Post };
    QCoro::Task<HttpResponse> send(Verb verb, QUrl url, QByteArray body, QByteArray contentType,
                                   RequestOptions request);
    [[nodiscard]] QNetworkRequest buildRequest(const QUrl& url, const Headers& extra,
                                               const QByteArray& contentType,
                                               int receiveTimeoutMs) const;

    Options m_options;
    QNetworkAccessManager* m_manager = nullptr;
};
