/*
 * Builds the download function of the image provider: it sends one GET per image and turns the
 * HTTP response into a FetchResult.
 */
#include "shared/widgets/CachedImageHttpFetcher.h"

#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"

#include <memory>

CachedImageProvider::Fetcher cachedImageHttpFetcher() {
    HttpClientOptions options;
    options.connectTimeoutMs = 15000;
    options.receiveTimeoutMs = 30000;
    options.maxBodyBytes = AnswerBounds::kImage;
    auto client = std::make_shared<HttpClient>(options);
    // The shared pointer is captured by value, so the client lives as long as a copy of this
    // function does.
    return [client](QUrl url, CachedImageProvider::Headers headers)
               -> QCoro::Task<CachedImageProvider::FetchResult> {
        HttpRequestOptions request;
        request.headers = headers;
        auto get = client->get(url, request);
        const HttpResponse response = co_await std::move(get);
        if (!response.isSuccess()) {
            // A 404 answer gives "HTTP 404"; without an answer the client's own error text is
            // passed on.
            co_return CachedImageProvider::FetchResult{
                false,
                {},
                response.hasResponse ? QStringLiteral("HTTP %1").arg(response.status)
                                     : response.errorText};
        }
        co_return CachedImageProvider::FetchResult{true, response.body, {}};
    };
}
