#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Provider answers that are JSON but for text a strict reader refuses: bytes that are not UTF-8
// (a Latin-1 "Caf\xe9" in one channel's name), escaped lone surrogates ("\ud83d" without its
// pair), raw tabs and line breaks inside strings, a backslash before a letter that escapes
// nothing. One such string made the whole list unreadable; repaired() writes the same answer as
// a strict reader accepts it, each string's mended characters replaced and the rest untouched.
// Readers try the answer as sent first, so a clean answer costs nothing.
class JsonRepair {
public:
    JsonRepair() = delete;

    // The answer with its strings mended; nothing when no string needed it (an answer that is
    // not JSON at all stays what it is).
    [[nodiscard]] static std::optional<QByteArray> repaired(QByteArrayView json);

    // The answer without what some servers write before the JSON: a UTF-8 byte order mark, or
    // lines of text (a PHP warning or notice) before the first line that opens a list or an
    // object. Nothing when there is no such thing. Readers take the rest only when it is a whole
    // answer, so a page that merely contains a bracket is still no answer.
    [[nodiscard]] static std::optional<QByteArray> withoutPreamble(QByteArrayView json);
};
