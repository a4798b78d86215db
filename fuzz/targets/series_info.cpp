// A series-information answer of any bytes: the season order is read from the text by a scanner
// of its own, beside the JSON reader, so both meet the same input.
#include "features/vod/SeriesInfoAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const SeriesInfoAnswer parsed = SeriesInfoAnswer::read(body);
    bool lowestFound = parsed.seasons.isEmpty();
    for (const auto& season : parsed.seasons) {
        lowestFound = lowestFound || season.first == parsed.lowestSeason;
    }
    // The lowest season is one of the seasons read.
    if (!lowestFound) {
        std::abort();
    }
    return 0;
}
