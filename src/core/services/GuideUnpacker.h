#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Turns a downloaded guide body into its XML, whatever it was packed in. Providers and public
// guide sites serve gzip most, xz for the largest guides, and now and then bzip2, a zip holding
// one XML file, a bare zlib stream or gzip applied twice; the address's ending is not to be
// trusted (".gz" on plain XML, ".xml" on gzip), so the packing is told by the bytes alone.
class GuideUnpacker {
public:
    enum class Packing { None, Gzip, Zlib, Xz, Bzip2, Zip };

    [[nodiscard]] static Packing packingOf(QByteArrayView body);

    // The unpacked bytes: `body` itself when it is not packed; each layer unpacked in turn (at
    // most a few). Nothing when a layer is broken, or unpacks past XmltvText's bounds (then
    // `tooLarge` is set and no more memory was taken than the bound).
    [[nodiscard]] static std::optional<QByteArray> unpack(const QByteArray& body,
                                                          bool* tooLarge = nullptr,
                                                          qsizetype maxBytes = -1);
};
