/*
 * Runs HttpClient against ProviderSim, a local HTTP server started for each test, and compares
 * what the server logged with what the client returned. Faults given to the server as text, a
 * target and a behaviour joined by "=", make it fail, stall, drip, compress or redirect, and must
 * be set before the request they should affect. By default a failed request comes back as a
 * response with hasResponse false and an error text. Under the Non2xxIsError policy it throws
 * HttpError instead, so tests that expect a throw go through errorOf.
 */
#include "core/network/HttpClient.h"

#include "ProviderSim.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// QCoro::waitFor never returns when the awaited task throws, so the error is caught inside a
// coroutine and handed back as a value.
QCoro::Task<std::optional<HttpError>> errorOf(QCoro::Task<HttpResponse> task) {
    // Only HttpError becomes a value. Another exception type would leave this coroutine and run
    // into the endless wait described above.
    try {
        (void)co_await std::move(task);
    } catch (const HttpError& e) {
        co_return e;
    }
    // An empty optional means the request ended without an error.
    co_return std::nullopt;
}

class HttpClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start is
    // reported once, here.
    void SetUp() override { ASSERT_TRUE(m_sim.start()); }

    [[nodiscard]] QUrl url(const std::string& pathAndQuery) const {
        return QUrl(QString::fromStdString(m_sim.baseUrl() + pathAndQuery));
    }
    // The credentials are in the query on purpose: tests search error texts for them to prove that
    // they are left out.
    [[nodiscard]] QUrl accountUrl() const {
        return url("/player_api.php?username=user&password=pass");
    }

    // The 4000 movies make the movie list larger than 64 KB, which the byte bound test requires,
    // and long enough to arrive in several pieces for the progress test.
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 20, .movieCount = 4000, .seriesCount = 5}};
};

TEST_F(HttpClientTest, DefaultAndPerRequestHeadersArriveMerged) {
    // User-Agent is set only as a default, X-Extra only on the request, and Accept on both in
    // different case, so all three ways of merging are covered.
    HttpClient client({.defaultHeaders = {{"User-Agent", "DefaultAgent"}, {"Accept", "*/*"}}});
    const auto response = QCoro::waitFor(
        client.get(accountUrl(), {.headers = {{"accept", "application/json"}, {"X-Extra", "1"}}}));
    ASSERT_TRUE(response.isSuccess()) << response.errorText.toStdString();

    const auto log = m_sim.requestLog().matching("/player_api.php");
    // Must be fatal, since log[0] is read next. It also shows that the request was sent exactly
    // once.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].header("user-agent"), "DefaultAgent");
    EXPECT_EQ(log[0].header("accept"), "application/json"); // per-request wins, any spelling
    EXPECT_EQ(log[0].header("x-extra"), "1");
    EXPECT_EQ(log[0].param("password"), "pass");
}

TEST_F(HttpClientTest, PostJsonSendsBodyAndContentType) {
    HttpClient client({});
    const auto response = QCoro::waitFor(
        client.postJson(url("/device/lookup"),
                        QJsonDocument(QJsonObject{{"device_id", "AA"}, {"device_key", "1"}})));
    EXPECT_EQ(response.status, 200);
    const auto log = m_sim.requestLog().matching("/device/lookup");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].header("content-type"), "application/json");
    // Comparing the raw text works because QJsonObject keeps its keys sorted; the body must also
    // be in compact form, without spaces.
    EXPECT_EQ(log[0].body, R"({"device_id":"AA","device_key":"1"})");
}

TEST_F(HttpClientTest, StatusPolicyDecidesWhetherAnErrorStatusThrows) {
    m_sim.faults().parse("player_api.php=404");

    HttpClient lenient({.statusPolicy = HttpStatusPolicy::EveryStatusIsResponse});
    const auto response = QCoro::waitFor(lenient.get(accountUrl()));
    EXPECT_TRUE(response.hasResponse);
    EXPECT_EQ(response.status, 404);
    EXPECT_TRUE(response.text().contains("404 Not Found"));

    HttpClient strict({.statusPolicy = HttpStatusPolicy::Non2xxIsError});
    const auto error = QCoro::waitFor(errorOf(strict.get(accountUrl())));
    ASSERT_TRUE(error.has_value()) << "a 404 must throw under the strict policy";
    EXPECT_EQ(error->status(), 404);
    // Finding "pass" would mean that the query, with either the parameter name or its value, got
    // into the message.
    EXPECT_FALSE(error->message().contains("pass")) << error->message().toStdString();

    m_sim.faults().clear();
    // The client that has just thrown is used again, so an error must not leave it unable to send.
    EXPECT_FALSE(QCoro::waitFor(errorOf(strict.get(accountUrl()))).has_value());
}

TEST_F(HttpClientTest, UnreachableServerIsNoResponseOrStatusZeroErrorWithoutCredentials) {
    // The port is read while the server still runs. After the stop nothing listens there, so the
    // connection fails without waiting for a timeout.
    const int port = m_sim.port();
    m_sim.stop();
    // The password is a word that no ordinary error text contains, so finding it can only mean
    // that the address leaked.
    const QUrl target(
        QStringLiteral("http://127.0.0.1:%1/player_api.php?username=u&password=s3cret").arg(port));

    HttpClient lenient({});
    const auto response = QCoro::waitFor(lenient.get(target));
    EXPECT_FALSE(response.hasResponse);
    EXPECT_FALSE(response.errorText.isEmpty());
    EXPECT_FALSE(response.errorText.contains("s3cret")) << response.errorText.toStdString();
    EXPECT_TRUE(response.errorText.contains("127.0.0.1"));

    HttpClient strict({.statusPolicy = HttpStatusPolicy::Non2xxIsError});
    const auto error = QCoro::waitFor(errorOf(strict.get(target)));
    ASSERT_TRUE(error.has_value()) << "no answer must throw under the strict policy";
    // Status 0 stands for no usable answer, which sets it apart from an HTTP error such as the 404
    // above.
    EXPECT_EQ(error->status(), 0);
    EXPECT_FALSE(error->message().contains("s3cret"));
}

TEST_F(HttpClientTest, StalledAnswerEndsWithReceiveTimeout) {
    m_sim.faults().parse("player_api.php=stall:20000");
    // The local connection is made well within 2000 ms, so the 300 ms receive limit is what ends
    // the request.
    HttpClient client({.connectTimeoutMs = 2000, .receiveTimeoutMs = 300});
    const auto response = QCoro::waitFor(client.get(accountUrl()));
    EXPECT_FALSE(response.hasResponse);
    EXPECT_TRUE(response.errorText.contains("timed out")) << response.errorText.toStdString();
}

// A screen that goes while its request is in flight deletes the client with it. The waiting
// coroutine must still end, or its frame and everything awaiting it stay in memory for good.
TEST_F(HttpClientTest, ARequestWhoseClientGoesEndsAsCancelled) {
    m_sim.faults().parse("player_api.php=stall:20000");
    // Held by a plain pointer so the test can delete it in mid-request. The receive limit is far
    // above the 2000 ms waited below, so a timeout cannot be what ends the coroutine.
    auto* client = new HttpClient({.connectTimeoutMs = 2000, .receiveTimeoutMs = 20000});
    std::optional<HttpResponse> outcome;
    // The lambda captures nothing and takes both values as parameters. A coroutine keeps its
    // parameters in its frame but not its captures, and this temporary lambda is gone at the end
    // of the statement while the coroutine is still waiting. outcome is held by reference and so
    // is declared before it.
    auto waiting = [](QCoro::Task<HttpResponse> request,
                      std::optional<HttpResponse>& out) -> QCoro::Task<> {
        out = co_await std::move(request);
    }(client->get(accountUrl()), outcome);
    QTest::qWait(200); // sent, and the answer stalls
    ASSERT_FALSE(outcome);

    delete client;
    // Runs the event loop, since the coroutine may be resumed by a later event rather than inside
    // the delete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.isReady(); }, 2000));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->hasResponse);
    EXPECT_TRUE(outcome->errorText.startsWith("Request cancelled"))
        << outcome->errorText.toStdString();
}

TEST_F(HttpClientTest, SlowAnswerWithinTheLimitsIsDelivered) {
    m_sim.faults().parse("player_api.php=slow:300");
    // The 300 of the fault lies above the connect limit of 200 and below the receive limit of
    // 3000. The request fails if the connect limit keeps running once the connection is made.
    HttpClient client({.connectTimeoutMs = 200, .receiveTimeoutMs = 3000});
    const auto response = QCoro::waitFor(client.get(accountUrl()));
    EXPECT_TRUE(response.isSuccess()) << response.errorText.toStdString();
}

// A listening socket whose accept queue is full: further connection attempts are never
// completed, which is what an unreachable server looks like to the client.
TEST_F(HttpClientTest, ConnectionThatNeverCompletesEndsWithConnectTimeout) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays 0, so the system picks a free one. getsockname below writes it back into
    // addr, which the fillers and the client's address then use.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Linux still queues a connection with a backlog of 0, so several fillers are needed to use up
    // the room. Nothing here calls accept, so the queue does not drain.
    ASSERT_EQ(::listen(server, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because connect would otherwise hang the test itself as soon as the queue
        // is full.
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(c);
    }

    // The limits are far apart, so an early timeout can only come from the connect limit.
    HttpClient client({.connectTimeoutMs = 300, .receiveTimeoutMs = 20000});
    const auto response = QCoro::waitFor(
        client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(ntohs(addr.sin_port)))));
    EXPECT_FALSE(response.hasResponse);
    EXPECT_TRUE(response.errorText.contains("timed out")) << response.errorText.toStdString();

    for (const int c : fillers) {
        ::close(c);
    }
    ::close(server);
}

TEST_F(HttpClientTest, ProgressReportsGrowingCountsUpToTheBodySize) {
    m_sim.faults().parse("get_vod_streams=drip:2");
    // Declared before the client, whose callback refers to it, so that it is destroyed after the
    // client.
    std::vector<std::pair<qint64, qint64>> calls;
    HttpClient client({.onReceiveProgress = [&](qint64 received, qint64 total) {
        calls.emplace_back(received, total);
    }});
    const auto response =
        QCoro::waitFor(client.get(url("/player_api.php?username=user&password=pass"
                                      "&action=get_vod_streams")));
    ASSERT_TRUE(response.isSuccess());
    // With fewer than two calls the loop below would compare nothing and pass.
    ASSERT_GE(calls.size(), 2u);
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i].first, calls[i - 1].first);
    }
    // The last call must report the whole body as received and the same number as the total.
    EXPECT_EQ(calls.back().first, response.body.size());
    EXPECT_EQ(calls.back().second, response.body.size());
}

TEST_F(HttpClientTest, GzipEncodedAnswerArrivesDecoded) {
    HttpClient client({});
    // Fetched before the fault is set, as the uncompressed answer to compare with.
    const auto plain = QCoro::waitFor(client.get(accountUrl()));
    m_sim.faults().parse("player_api.php=gzip");
    const auto gzipped = QCoro::waitFor(client.get(accountUrl()));
    ASSERT_TRUE(gzipped.isSuccess());
    const auto decoded = QJsonDocument::fromJson(gzipped.body).object();
    // Bytes that are still compressed do not parse as JSON and give an empty object; the hex of
    // the first 40 bytes then shows what arrived.
    ASSERT_FALSE(decoded.isEmpty()) << gzipped.body.left(40).toHex().toStdString();
    // Only the clock fields may differ between the two answers.
    EXPECT_EQ(decoded.value("user_info"), QJsonDocument::fromJson(plain.body)["user_info"]);
}

TEST_F(HttpClientTest, RedirectIsFollowed) {
    m_sim.faults().parse("/old-api=redirect:/player_api.php?username=user&password=pass");
    HttpClient client({});
    const auto response = QCoro::waitFor(client.get(url("/old-api")));
    EXPECT_EQ(response.status, 200);
    // The account data in the body, and not just the 200, shows that the redirect target was
    // fetched.
    EXPECT_TRUE(response.text().contains("user_info"));
}

TEST_F(HttpClientTest, AnswerPastTheByteBoundEndsTheRequestWithAClearError) {
    const auto vodUrl = url("/player_api.php?username=user&password=pass&action=get_vod_streams");
    HttpClient unbounded({});
    const qint64 fullSize = QCoro::waitFor(unbounded.get(vodUrl)).body.size();
    // The bounds of 64 KB below are crossed only if the normal answer is larger than that.
    ASSERT_GT(fullSize, 64 * 1024);

    struct Case {
        const char* name;
        const char* fault; // empty: the normal answer, its length announced
        qint64 clientBound;
        // -1 leaves the client's bound in force, 0 lifts it, and a positive value is used in its
        // place. As the client's own bound, 0 also means no limit.
        qint64 requestBound;
        bool delivered;
    };
    // The "under the bound" case sets the bound to exactly fullSize and expects delivery, so a
    // body may be as large as the bound itself.
    const Case cases[] = {
        {"announced length over the bound", "", 64 * 1024, -1, false},
        {"no length, endless body", "get_vod_streams=huge", 256 * 1024, -1, false},
        {"under the bound", "", fullSize, -1, true},
        {"request lifts the client's bound", "", 64 * 1024, 0, true},
        {"request bound tighter than the client's", "", 0, 64 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults stay set until they are cleared, so the endless body of one case would otherwise
        // reach the next.
        m_sim.faults().clear();
        if (*c.fault != '\0') {
            m_sim.faults().parse(c.fault);
        }
        HttpClient client({.maxBodyBytes = c.clientBound});
        const auto response = QCoro::waitFor(client.get(vodUrl, {.maxBodyBytes = c.requestBound}));
        if (c.delivered) {
            EXPECT_TRUE(response.isSuccess());
            EXPECT_EQ(response.body.size(), fullSize);
            continue;
        }
        EXPECT_FALSE(response.hasResponse);
        // The part received before the bound was hit is dropped, so a cut body cannot be taken for
        // a whole one.
        EXPECT_TRUE(response.body.isEmpty());
        EXPECT_TRUE(response.errorText.startsWith("The answer is larger than"))
            << response.errorText.toStdString();
        EXPECT_FALSE(response.errorText.contains("pass")) << response.errorText.toStdString();
    }

    // A check that needs only the status keeps the start of a longer answer, whether its length
    // was announced or not.
    for (const char* fault : {"", "get_vod_streams=huge"}) {
        SCOPED_TRACE(fault);
        m_sim.faults().clear();
        if (*fault != '\0') {
            m_sim.faults().parse(fault);
        }
        // With this option the bound no longer fails the request: the answer counts as a success,
        // is cut to exactly 4096 bytes and is marked as truncated.
        HttpClient check({.maxBodyBytes = 4096, .keepStartOfLongerBody = true});
        const auto response = QCoro::waitFor(check.get(vodUrl));
        EXPECT_TRUE(response.isSuccess()) << response.errorText.toStdString();
        EXPECT_TRUE(response.truncated);
        EXPECT_EQ(response.body.size(), 4096);
        // The movie list is a JSON array, so the opening bracket shows that the start was kept and
        // not some later part.
        EXPECT_TRUE(response.body.startsWith("["));
    }

    // The policy that throws reports it the same way.
    m_sim.faults().clear();
    HttpClient strict({.statusPolicy = HttpStatusPolicy::Non2xxIsError, .maxBodyBytes = 1024});
    const auto error = QCoro::waitFor(errorOf(strict.get(vodUrl)));
    ASSERT_TRUE(error.has_value());
    // The server did answer, but crossing the bound is reported with status 0, just like having no
    // answer. The 1024 bytes appear in the message as 1 KB.
    EXPECT_EQ(error->status(), 0);
    EXPECT_TRUE(error->message().startsWith("The answer is larger than 1 KB"));
}

} // namespace
