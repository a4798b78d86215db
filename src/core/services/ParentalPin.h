#pragma once

#include <QString>

// The PIN a fresh installation starts with. A build may set its own four digits.
#ifndef LUMORA_DEFAULT_PARENTAL_PIN
#define LUMORA_DEFAULT_PARENTAL_PIN "0000"
#endif

// The parental PIN is kept only as a salted, stretched hash: the store never holds the digits, so
// reading the database file does not reveal them. Hashing takes a few milliseconds on purpose;
// callers run it off the UI thread (ParentalControl does).
class ParentalPin {
public:
    static constexpr int kLength = 4;

    // The build's default PIN; "0000" when the build set something that is not four digits.
    [[nodiscard]] static QString defaultPin();
    [[nodiscard]] static bool isWellFormed(const QString& pin);

    // "pbkdf2-sha256$<rounds>$<salt>$<hash>" with a fresh random salt.
    [[nodiscard]] static QString hash(const QString& pin);
    // Whether `pin` is the PIN behind `stored`. A stored text in no known form matches nothing.
    [[nodiscard]] static bool matches(const QString& pin, const QString& stored);
};
