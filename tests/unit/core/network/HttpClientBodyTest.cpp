#include "core/network/HttpClient.h"

#include "support/AwaitTask.h"
#include "support/TinyHttpServer.h"

#include <gtest/gtest.h>

namespace {

// Bytes that differ from one position to the next, so that a piece lost, doubled or put out of
// order shows in the comparison.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    }
    return bytes;
}

// Bodies of every size arrive whole and in order: the empty one, one that fits a single piece,
// and ones large enough to be put together from many pieces on another thread.
TEST(HttpClientBodyTest, BodiesOfEverySizeArriveWholeAndInOrder) {
    const qsizetype sizes[] = {0, 1, 70'000, (3 << 20) + 7, (9 << 20) + 1};
    TinyHttpServer server;
    HttpClient client{HttpClientOptions{}};
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QByteArray path = "/body/" + QByteArray::number(size);
        const QByteArray body = patterned(size);
        server.setBody(path, body);
        const HttpResponse response =
            testsupport::awaitTask(client.get(QUrl(server.url(QString::fromLatin1(path)))));
        ASSERT_TRUE(response.hasResponse) << response.errorText.toStdString();
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body.size(), body.size());
        EXPECT_TRUE(response.body == body);
    }
}

} // namespace
