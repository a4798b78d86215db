#include "core/services/XmltvTime.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

QByteArrayView trimmedBlank(QByteArrayView v) {
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && XmltvTime::isBlank(v[b])) {
        ++b;
    }
    while (e > b && XmltvTime::isBlank(v[e - 1])) {
        --e;
    }
    return v.sliced(b, e - b);
}

int number(QByteArrayView v, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        n = n * 10 + (v[i] - '0');
    }
    return n;
}

// Two digits at `from` as a number, 0 when they are absent or not digits.
int twoDigitsOrZero(QByteArrayView v, qsizetype from) {
    if (from + 2 > v.size() || !isDigit(v[from]) || !isDigit(v[from + 1])) {
        return 0;
    }
    return number(v, from, 2);
}

// Offsets of the zone names guides write instead of "+hhmm". Names that mean different zones
// in different places (IST, CST in Asia) take their most common meaning in guides.
std::optional<int> namedZoneMinutes(QByteArrayView zone) {
    struct Named {
        const char* name;
        int minutes;
    };
    static constexpr Named kZones[] = {
        {"UTC", 0},    {"GMT", 0},     {"Z", 0},       {"UT", 0},     {"WET", 0},    {"WEST", 60},
        {"BST", 60},   {"IST", 60},    {"CET", 60},    {"MET", 60},   {"CEST", 120}, {"MEST", 120},
        {"EET", 120},  {"EEST", 180},  {"MSK", 180},   {"AST", -240}, {"ADT", -180}, {"EST", -300},
        {"EDT", -240}, {"CST", -360},  {"CDT", -300},  {"MST", -420}, {"MDT", -360}, {"PST", -480},
        {"PDT", -420}, {"AKST", -540}, {"AKDT", -480}, {"HST", -600}, {"JST", 540},  {"KST", 540},
        {"HKT", 480},  {"SGT", 480},   {"AWST", 480},  {"ACST", 570}, {"ACDT", 630}, {"AEST", 600},
        {"AEDT", 660}, {"NZST", 720},  {"NZDT", 780},  {"SAST", 120},
    };
    qsizetype letters = 0;
    while (letters < zone.size() && letters < 5 &&
           ((zone[letters] >= 'A' && zone[letters] <= 'Z') ||
            (zone[letters] >= 'a' && zone[letters] <= 'z'))) {
        ++letters;
    }
    if (letters == 0 || (letters < zone.size() && !XmltvTime::isBlank(zone[letters]))) {
        return std::nullopt;
    }
    for (const Named& named : kZones) {
        const QByteArrayView name(named.name);
        if (name.size() == letters && name.compare(zone.first(letters), Qt::CaseInsensitive) == 0) {
            return named.minutes;
        }
    }
    return std::nullopt;
}

qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

std::optional<qint64> XmltvTime::parse(QByteArrayView raw) {
    const QByteArrayView text = trimmedBlank(raw);
    qsizetype digits = 0;
    while (digits < text.size() && digits < 14 && isDigit(text[digits])) {
        ++digits;
    }
    // Guides send the full 14-digit form; the 12-digit form without seconds is legal XMLTV and
    // some feeds use it for every programme.
    qsizetype dateLength = 0;
    if (digits == 14) {
        dateLength = 14;
    } else if (digits == 12 && (text.size() == 12 || !isDigit(text[12]))) {
        dateLength = 12;
    } else {
        return std::nullopt;
    }
    const qint64 year = number(text, 0, 4);
    const qint64 month = number(text, 4, 2);
    const qint64 day = number(text, 6, 2);
    const qint64 hour = number(text, 8, 2);
    const qint64 minute = number(text, 10, 2);
    const qint64 second = dateLength == 14 ? number(text, 12, 2) : 0;

    qint64 zoneMinutes = 0;
    const QByteArrayView zone = trimmedBlank(text.sliced(dateLength));
    if (!zone.isEmpty() && (zone[0] == '+' || zone[0] == '-')) {
        // "+hhmm" as usual, and "+hh" / "+hh:mm" as some feeds write it.
        if (zone.size() < 3) {
            return std::nullopt;
        }
        const int hours = twoDigitsOrZero(zone, 1);
        const int minutes = twoDigitsOrZero(zone, zone.size() > 3 && zone[3] == ':' ? 4 : 3);
        zoneMinutes = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    } else if (!zone.isEmpty()) {
        // "BST", "EST", "GMT": an unknown name is read as UTC, as before.
        zoneMinutes = namedZoneMinutes(zone).value_or(0);
    }

    // Out-of-range parts roll over into the next unit, as a lenient calendar would.
    const qint64 monthIndex = month - 1;
    const qint64 y = year + floorDiv(monthIndex, 12);
    const qint64 m = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    const qint64 days = daysFromCivil(y, unsigned(m), 1) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second - zoneMinutes * 60;
}

qint64 XmltvTime::daysFromCivil(qint64 year, unsigned month, unsigned day) {
    year -= month <= 2;
    const qint64 era = floorDiv(year, 400);
    const unsigned yoe = unsigned(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

XmltvTime::Civil XmltvTime::civilFromEpoch(qint64 secondsSinceEpoch) {
    const qint64 days = floorDiv(secondsSinceEpoch, 86400);
    const qint64 secs = secondsSinceEpoch - days * 86400;
    const qint64 z = days + 719468;
    const qint64 era = floorDiv(z, 146097);
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    c.year = int(qint64(yoe) + era * 400 + (c.month <= 2 ? 1 : 0));
    c.hour = int(secs / 3600);
    c.minute = int((secs % 3600) / 60);
    c.second = int(secs % 60);
    return c;
}
