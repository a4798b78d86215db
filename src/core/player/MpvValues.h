#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <cmath>
#include <optional>

// Reading the values the engine hands back: times in seconds, track ids and track fields.
class MpvValues {
public:
    // "no", "none" and "off" in any case: the engine's ways of saying no track.
    [[nodiscard]] static bool isNoTrackId(const QString& id) {
        const QString lower = id.toLower();
        return lower == QLatin1String("no") || lower == QLatin1String("none") ||
               lower == QLatin1String("off");
    }

    [[nodiscard]] static QString trackIdText(const QVariant& id) { return id.toString(); }

    // Negative, infinite or not-a-number times read as zero.
    [[nodiscard]] static std::chrono::milliseconds secondsToMs(double seconds) {
        if (!std::isfinite(seconds) || seconds < 0) {
            return std::chrono::milliseconds(0);
        }
        return std::chrono::milliseconds(static_cast<qint64>(std::llround(seconds * 1000.0)));
    }

    // A track's field, or nothing when the engine left it out or null.
    [[nodiscard]] static std::optional<QString> textField(const QVariantMap& track,
                                                          const char* key) {
        const QVariant v = track.value(QLatin1String(key));
        if (!v.isValid() || v.isNull()) {
            return std::nullopt;
        }
        return v.toString();
    }
};
