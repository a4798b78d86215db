#pragma once

#include <QString>
#include <QVariant>

// How the films and series screens write counts, running times and the provider's scores.
namespace vodtexts {

// "1 season", "2 seasons"; empty for none.
[[nodiscard]] QString seasonCount(qsizetype count);

// A running time as a viewer reads it: "45 min", "1 h 30 min", "2 h". `seconds` (a number of
// seconds, as "duration_secs" is sent) wins over `text` ("00:45:00", "45:00", or a bare number
// of minutes). Empty when neither gives a time above zero; text in another form is shown as sent.
[[nodiscard]] QString runningTime(const QVariant& seconds, const QVariant& text);

// The provider's rating as it sent it ("7", "6.8"), or empty when it sent none or zero.
[[nodiscard]] QString rating(const QVariant& value);

// The year of a date sent as "2019-05-17" (or "2019"); empty when it has none.
[[nodiscard]] QString yearOf(const QVariant& date);

} // namespace vodtexts
