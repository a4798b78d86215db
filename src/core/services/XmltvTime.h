#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// Calendar arithmetic for guide times, done by hand: a guide holds close to a million timestamps
// and the general-purpose date parsers cost microseconds each.
class XmltvTime {
public:
    struct Civil {
        int year = 1970;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    // An XMLTV time ("YYYYMMDDhhmmss", or cut short after the minutes, hour or day; also the
    // ISO form "YYYY-MM-DD hh:mm:ss"), optionally followed by a zone such as "+0200" or a zone
    // name such as "BST", as seconds since the Unix epoch in UTC; nothing when it cannot be read,
    // names no real date and time, or has a zone beyond fourteen hours.
    [[nodiscard]] static std::optional<qint64> parse(QByteArrayView text);

    [[nodiscard]] static qint64 daysFromCivil(qint64 year, unsigned month, unsigned day);
    [[nodiscard]] static Civil civilFromEpoch(qint64 secondsSinceEpoch);

    // XML's white space and the vertical tab and form feed some guides put between values.
    [[nodiscard]] static constexpr bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
};
