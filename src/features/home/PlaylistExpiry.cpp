/*
 * Turns an account's expiry value, which may be a number, a word or nothing, into a label and an
 * expired flag. Both public functions first reduce the value to trimmed text, so they judge the
 * same string. text() settles the cases with a fixed answer, then asks isExpired(), and only then
 * formats a date, which is why a past time reads as Expired and not as a date. The caller passes
 * the current time in, so nothing here reads the clock.
 */
#include "features/home/PlaylistExpiry.h"

#include "core/utils/Record.h"
#include "features/home/HomeTexts.h"

#include <QLocale>
#include <QStringList>

#include <optional>

namespace {

QString trimmedText(const QVariant& expDate) {
    return record::isNull(expDate) ? QString() : record::toText(expDate).trimmed();
}

bool isMissing(const QString& t) {
    return t.isEmpty() || t == QStringLiteral("null");
}

// Matches anywhere in the text and in any letter case, so "Account banned" counts. "Inactive" does
// too, while plain "active" contains none of the words.
bool namesAnEndedAccount(const QString& t) {
    static const QStringList words{QStringLiteral("EXPIRED"),  QStringLiteral("INACTIVE"),
                                   QStringLiteral("BLOCKED"),  QStringLiteral("BANNED"),
                                   QStringLiteral("DISABLED"), QStringLiteral("NOT FOUND"),
                                   QStringLiteral("OFFLINE")};
    const QString upper = t.toUpper();
    for (const QString& w : words) {
        if (upper.contains(w)) {
            return true;
        }
    }
    return false;
}

// Seconds since 1970 when the text is a positive integer that a date can hold.
std::optional<QDateTime> asTime(const QString& t) {
    bool ok = false;
    const qint64 seconds = t.toLongLong(&ok);
    // Beyond year 9999 there is no date to show; such a value stays plain text.
    if (!ok || seconds <= 0 || seconds > 253402300799LL) {
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(seconds);
}

} // namespace

namespace playlistexpiry {

QString text(const QVariant& expDate, const QDateTime& now) {
    const QString t = trimmedText(expDate);
    // "Active" only says a playlist link answered: no expiry to show.
    if (isMissing(t) || t.compare(QStringLiteral("active"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    // Zero has to be caught here: asTime() rejects it, and it would otherwise be shown as a bare
    // "0".
    if (t == QStringLiteral("0") ||
        t.compare(QStringLiteral("unlimited"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("lifetime"), Qt::CaseInsensitive) == 0) {
        return hometexts::kUnlimited;
    }
    if (isExpired(expDate, now)) {
        return hometexts::kExpired;
    }
    if (const auto time = asTime(t)) {
        return QLocale::c().toString(time->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
    }
    return t;
}

bool isExpired(const QVariant& expDate, const QDateTime& now) {
    const QString t = trimmedText(expDate);
    if (isMissing(t) || t == QStringLiteral("0") ||
        t.compare(QStringLiteral("unlimited"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("lifetime"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("active"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    if (namesAnEndedAccount(t)) {
        return true;
    }
    if (const auto time = asTime(t)) {
        // The comparison is strict: an account whose time equals now has not run out yet.
        return *time < now;
    }
    return false;
}

} // namespace playlistexpiry
