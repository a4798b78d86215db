// Route arguments of any shape: a JSON object becomes the argument map (numbers, text, lists,
// nested maps, nulls in any key), and reading it takes defaults instead of failing.
#include "core/router/RouteArguments.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const Record map = doc.toVariant().toMap();
    const PlayerRouteArguments player = PlayerRouteArguments::from(map);
    (void)player.hasStream();
    (void)player.resumePosition();
    (void)TrailerRouteArguments::from(map);
    return 0;
}
