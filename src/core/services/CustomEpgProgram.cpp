/*
 * Turns a programme into the map the screens read. One shift is added to texts and timestamps
 * alike, so the two cannot disagree.
 */
#include "core/services/CustomEpgProgram.h"

#include "core/services/XmltvTime.h"
#include "core/utils/ProviderText.h"

Record CustomEpgProgram::toMap(qint64 shiftSeconds) const {
    const qint64 shift = shiftSeconds;
    Record entry;
    entry.insert(QStringLiteral("title"), ProviderText::cleaned(title));
    entry.insert(QStringLiteral("description"), ProviderText::cleaned(description));
    entry.insert(QStringLiteral("start"), formatIso(start + shift));
    entry.insert(QStringLiteral("end"), formatIso(stop + shift));
    entry.insert(QStringLiteral("start_timestamp"), start + shift);
    entry.insert(QStringLiteral("stop_timestamp"), stop + shift);
    return entry;
}

QString CustomEpgProgram::formatIso(qint64 secondsSinceEpoch) {
    const XmltvTime::Civil c = XmltvTime::civilFromEpoch(secondsSinceEpoch);
    char buf[32];
    // Clamping keeps the year at four digits: 12000 prints as 9999 and -5 as 0000, so the date has
    // a fixed width and fits the buffer.
    const int year = c.year < 0 ? 0 : (c.year > 9999 ? 9999 : c.year);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return QString::fromLatin1(buf);
}
