#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// How guide entries read on screen: the "20:00 - 21:30" range of a programme and how far it has
// run at a given moment. Providers send the times as texts in several forms and the timestamps
// as numbers or texts; every reading rule is here so the screens only draw the result.
namespace EpgFormat {

// The progress shown when an entry's times cannot be read.
inline constexpr double kUnknownProgress = 0.35;

// "2025-01-01 20:00:00", "20250101200000" and the ISO forms; no zone means local wall-clock time.
[[nodiscard]] std::optional<QDateTime> parseDateTime(const QString& text);

// "HH:mm - HH:mm" of the two times; the start text itself when either does not read; "" without
// a start.
[[nodiscard]] QString timeRange(const QString& start, const QString& end);

// 0 before the start, 1 after the end, the share in between; from the timestamps when they are
// whole numbers in order, else from the texts, else kUnknownProgress.
[[nodiscard]] double progress(const QVariant& entry, const QDateTime& now);

// An entry as a map: maps and hashes as they are, any other value as the title of an entry.
[[nodiscard]] QVariantMap normalizeProgram(const QVariant& entry);

} // namespace EpgFormat
