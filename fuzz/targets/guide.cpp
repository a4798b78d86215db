// A guide download of any bytes, through what a sync does with it: unpack whatever it is
// packed in, decode to UTF-8, scan, then look channels up by id and by name.
#include "core/services/GuideUnpacker.h"
#include "core/services/XmltvScanner.h"
#include "core/services/XmltvText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView body(reinterpret_cast<const char*>(data), qsizetype(size));
    // Small bounds: the fuzzer looks for crashes, not for how much a bomb unpacks to.
    const std::optional<QByteArray> unpacked =
        GuideUnpacker::unpack(body.toByteArray(), nullptr, qsizetype(16) << 20);
    if (!unpacked) {
        return 0;
    }
    const QByteArray& raw = *unpacked;
    const QByteArray utf8 = XmltvText::toUtf8(raw);
    const EpgGuide guide = XmltvScanner::scan(utf8);
    const QHash<QByteArray, QStringList> names = XmltvScanner::channelNames(utf8);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        for (const QString& name : it.value()) {
            (void)guide.programsFor(XmltvScanner::normalizeName(name));
        }
        (void)guide.programsFor(QString::fromUtf8(it.key()));
    }
    for (qsizetype i = 0; i < guide.keyCount() && i < 64; ++i) {
        for (quint32 index : guide.listAt(i)) {
            (void)guide.program(index);
        }
    }
    (void)XmltvScanner::unescape(utf8);
    (void)XmltvText::textLength(utf8, 64, nullptr);
    return 0;
}
