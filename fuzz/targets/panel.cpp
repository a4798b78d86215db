// A web panel answer of any bytes, read as the device look-up and as the answer to an add call.
#include "core/services/WebPanelAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto playlists = WebPanelAnswer::playlists(body);
    if (!playlists) {
        return 0;
    }
    for (const QJsonObject& entry : *playlists) {
        for (const char* key : {"id", "name", "type", "url", "username", "password", "epg_url"}) {
            (void)WebPanelAnswer::field(entry, QString::fromLatin1(key));
        }
    }
    (void)WebPanelAnswer::addedId(*playlists, QStringLiteral("http://a.example/get.php"),
                                  QStringLiteral("u"));
    (void)WebPanelAnswer::addedId(*playlists, QString(), QString());
    return 0;
}
