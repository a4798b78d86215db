#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Turning a downloaded guide body into guide text: gzip detection and inflation, and the
// text-length rule of the cache file. Guide text is kept as UTF-8 bytes throughout; malformed
// sequences are replaced where a field is turned into text, so decoding never fails.
class XmltvText {
public:
    // A guide never unpacks to more than this, nor (past its first 64 MiB) to more than
    // kMaxInflateRatio times what it was packed in: real guides pack ten to thirty to one, a
    // stream of zeros a thousand to one.
    static constexpr qsizetype kMaxInflatedBytes = qsizetype(1) << 30;
    static constexpr qsizetype kMaxInflateRatio = 200;

    // The inflated bytes of a gzip (or zlib) stream, all members joined; nothing when the stream
    // is broken or truncated, or when it unpacks past the bounds above (then `tooLarge` is set,
    // and the inflation stops there: no more memory is taken than the bound).
    [[nodiscard]] static std::optional<QByteArray>
    gunzip(QByteArrayView data, bool* tooLarge = nullptr, qsizetype maxBytes = kMaxInflatedBytes);

    // Guides in UTF-16 (with a byte order mark) or declaring another encoding (ISO-8859-1,
    // Windows-1252, ...) come back as UTF-8 with the declaration saying so; UTF-8 text and text
    // in an unknown encoding are returned unchanged (and read as UTF-8).
    [[nodiscard]] static QByteArray toUtf8(const QByteArray& text);

    // Whether the guide's root element is closed: a download cut short (an answer whose length
    // was announced too small, or half an answer followed by junk) ends without "</tv>", and
    // taking it would replace a whole guide with part of one.
    [[nodiscard]] static bool isWhole(QByteArrayView utf8);

    // Length of the text in UTF-16 units once decoded, counting no further than `limit`
    // (returns `limit` as soon as the text is known to reach it).
    [[nodiscard]] static qsizetype textLength(QByteArrayView utf8, qsizetype limit,
                                              bool* malformed = nullptr);
};
