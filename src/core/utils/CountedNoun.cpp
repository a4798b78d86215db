/*
 * Only 1 and -1 take the singular, so 0 takes the plural; countedNoun puts the plain decimal
 * number before that noun.
 */
#include "core/utils/CountedNoun.h"

QString nounFor(qint64 count, const QString& singular, const QString& plural) {
    if (count == 1 || count == -1) {
        return singular;
    }
    return plural.isEmpty() ? singular + QLatin1Char('s') : plural;
}

QString countedNoun(qint64 count, const QString& singular, const QString& plural) {
    return QString::number(count) + QLatin1Char(' ') + nounFor(count, singular, plural);
}
