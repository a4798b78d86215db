/*
 * Turns a PIN into a self-describing hash text and checks a PIN against one. hash() writes the
 * rounds and salt next to the derived key, and matches() derives again with those stored values,
 * so kRounds can change without locking out hashes already saved. kScheme and kHashBytes cannot:
 * matches() demands exactly these.
 */
#include "core/services/ParentalPin.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kRounds = 20000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& pin, const QByteArray& salt, int rounds) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt,
                                              rounds, kHashBytes);
}

// Compares every byte whatever the first difference, so timing says nothing about the PIN.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

} // namespace

QString ParentalPin::defaultPin() {
    const QString configured = QStringLiteral(LUMORA_DEFAULT_PARENTAL_PIN);
    return isWellFormed(configured) ? configured : QStringLiteral("0000");
}

bool ParentalPin::isWellFormed(const QString& pin) {
    if (pin.size() != kLength) {
        return false;
    }
    // Compared with the ASCII digits, because QChar::isDigit() would also accept digits of other
    // scripts.
    for (const QChar c : pin) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString ParentalPin::hash(const QString& pin) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // The count is in 32-bit words: 16 / 4 = 4 fills the whole salt. kSaltBytes must stay a
    // multiple of 4, or the last bytes would be left uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    const QByteArray key = derive(pin, salt, kRounds);
    // Base64 has no "$", so matches() gets exactly four parts back.
    return QStringList{kScheme, QString::number(kRounds), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(QLatin1Char('$'));
}

bool ParentalPin::matches(const QString& pin, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme) {
        return false;
    }
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    // A tampered round count must not stall the check for minutes.
    if (!ok || rounds < 1 || rounds > 1000000) {
        return false;
    }
    // fromBase64() skips invalid characters instead of failing, so the size checks below are what
    // reject damaged text.
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes) {
        return false;
    }
    return sameBytes(derive(pin, salt, rounds), expected);
}
