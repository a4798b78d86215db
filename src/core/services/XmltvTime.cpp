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

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isValid(const XmltvTime::Civil& c) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 ||
        c.second > 59) {
        return false;
    }
    const int days = kDays[c.month - 1] + (c.month == 2 && isLeapYear(c.year) ? 1 : 0);
    return c.day <= days;
}

// Real zones lie within fourteen hours of UTC; anything further is a broken value.
constexpr int kMaxZoneMinutes = 14 * 60;

// The zone after a time, in minutes east of UTC: nothing (UTC), "+hhmm" as usual, "+hh" and
// "+hh:mm" as some feeds write it, "Z", or a name ("BST", "EST"; an unknown name is read as UTC).
std::optional<int> readZone(QByteArrayView zone) {
    if (zone.isEmpty()) {
        return 0;
    }
    if (zone[0] != '+' && zone[0] != '-') {
        return namedZoneMinutes(zone).value_or(0);
    }
    if (zone.size() < 3 || !isDigit(zone[1]) || !isDigit(zone[2])) {
        return std::nullopt;
    }
    const int hours = number(zone, 1, 2);
    const int minutes = twoDigitsOrZero(zone, zone.size() > 3 && zone[3] == ':' ? 4 : 3);
    const int total = hours * 60 + minutes;
    if (minutes > 59 || total > kMaxZoneMinutes) {
        return std::nullopt;
    }
    return zone[0] == '-' ? -total : total;
}

// "YYYY-MM-DD", then optionally "T" or a blank and "hh:mm" with optional ":ss" and a fraction;
// returns how many characters the time took.
std::optional<qsizetype> readIso(QByteArrayView t, XmltvTime::Civil& c) {
    auto digitsAt = [&t](qsizetype at, qsizetype count) {
        if (at + count > t.size()) {
            return false;
        }
        for (qsizetype i = at; i < at + count; ++i) {
            if (!isDigit(t[i])) {
                return false;
            }
        }
        return true;
    };
    if (!digitsAt(0, 4) || t[4] != '-' || !digitsAt(5, 2) || t[7] != '-' || !digitsAt(8, 2)) {
        return std::nullopt;
    }
    c.year = number(t, 0, 4);
    c.month = number(t, 5, 2);
    c.day = number(t, 8, 2);
    qsizetype at = 10;
    if (at < t.size() && (t[at] == 'T' || t[at] == ' ') && digitsAt(at + 1, 2) &&
        at + 3 < t.size() && t[at + 3] == ':') {
        if (!digitsAt(at + 4, 2)) {
            return std::nullopt;
        }
        c.hour = number(t, at + 1, 2);
        c.minute = number(t, at + 4, 2);
        at += 6;
        if (at < t.size() && t[at] == ':') {
            if (!digitsAt(at + 1, 2)) {
                return std::nullopt;
            }
            c.second = number(t, at + 1, 2);
            at += 3;
            if (at < t.size() && (t[at] == '.' || t[at] == ',')) {
                ++at;
                while (at < t.size() && isDigit(t[at])) {
                    ++at;
                }
            }
        }
    }
    return at;
}

} // namespace

std::optional<qint64> XmltvTime::parse(QByteArrayView raw) {
    const QByteArrayView text = trimmedBlank(raw);
    qsizetype digits = 0;
    while (digits < text.size() && digits < 14 && isDigit(text[digits])) {
        ++digits;
    }
    Civil c;
    qsizetype dateLength = 0;
    if (digits == 4 && text.size() >= 10 && text[4] == '-') {
        // "2024-01-01 12:00:00 +0000" and "2024-01-01T12:00:00Z", as some converters write.
        const auto iso = readIso(text, c);
        if (!iso) {
            return std::nullopt;
        }
        dateLength = *iso;
    } else if ((digits == 14 || digits == 12 || digits == 10 || digits == 8) &&
               (text.size() == digits || !isDigit(text[digits]))) {
        // The full form, or the same cut short: the format lets a time end after the minutes,
        // the hour or the day (a programme that starts at the day's beginning).
        dateLength = digits;
        c.year = number(text, 0, 4);
        c.month = number(text, 4, 2);
        c.day = number(text, 6, 2);
        c.hour = digits >= 10 ? number(text, 8, 2) : 0;
        c.minute = digits >= 12 ? number(text, 10, 2) : 0;
        c.second = digits == 14 ? number(text, 12, 2) : 0;
    } else {
        return std::nullopt;
    }
    // A time that names no real instant (February 30th, 25 o'clock) is a broken guide, not a
    // day later.
    if (!isValid(c)) {
        return std::nullopt;
    }

    const auto zoneMinutes = readZone(trimmedBlank(text.sliced(dateLength)));
    if (!zoneMinutes) {
        return std::nullopt;
    }
    const qint64 days = daysFromCivil(c.year, unsigned(c.month), unsigned(c.day));
    return days * 86400 + qint64(c.hour) * 3600 + qint64(c.minute) * 60 + c.second -
           qint64(*zoneMinutes) * 60;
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
