#pragma once

#include <QByteArrayView>
#include <QString>

// Text a provider or a guide sends for people to read (channel and film names, categories,
// programme titles), the way the app keeps it: without NULs (which cut a name short wherever it
// is handed on as a C string) and without the controls that reorder the characters around them
// (U+202A-U+202E embeddings and overrides, U+2066-U+2069 isolates), so that "gnp\u202E.exe" can
// never show as "exe.png". Everything else is kept as sent.
class ProviderText {
public:
    ProviderText() = delete;

    // `utf8` as text, cleaned; as fast as QString::fromUtf8 for text that needs nothing.
    [[nodiscard]] static QString fromUtf8(QByteArrayView utf8);
    [[nodiscard]] static QString cleaned(QString text);
    [[nodiscard]] static bool isDropped(char16_t c) {
        return c == 0 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    }
};
