// A playlist of any bytes: the parser returns entries (maybe none) and never reads out of bounds.
#include "core/network/M3uParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<M3uEntry> entries = M3uParser::parseEntries(content);
    for (const M3uEntry& entry : entries) {
        (void)M3uParser::toRecord(entry, 1);
    }
    (void)M3uParser::parse(content, 7);
    return 0;
}
