// A short-guide answer of any bytes, read into guide rows the way Live TV shows them (Base64
// titles and descriptions decoded, bare values kept as titles).
#include "features/live_tv/ShortGuideAnswer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const RecordList rows = ShortGuideAnswer::listings(body);
    for (const Record& row : rows) {
        (void)row.value(QStringLiteral("title")).toString();
    }
    // The decoder on its own, over the raw bytes as text.
    (void)ShortGuideAnswer::decodeText(QString::fromUtf8(body));
    return 0;
}
