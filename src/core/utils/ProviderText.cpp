#include "core/utils/ProviderText.h"

#include <algorithm>

QString ProviderText::fromUtf8(QByteArrayView utf8) {
    // Every dropped character is a NUL byte or starts with 0xE2 in UTF-8.
    const bool clean =
        std::none_of(utf8.begin(), utf8.end(), [](char c) { return c == '\0' || c == '\xE2'; });
    return clean ? QString::fromUtf8(utf8) : cleaned(QString::fromUtf8(utf8));
}

QString ProviderText::cleaned(QString text) {
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isDropped(c.unicode()); })) {
        return text;
    }
    text.removeIf([](QChar c) { return isDropped(c.unicode()); });
    return text;
}
