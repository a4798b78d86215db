#pragma once

#include <QList>
#include <QString>

#include <optional>

// How deep the engine buffers before and during playback. The value's name is what the
// `buffer_profile` setting stores.
enum class BufferProfile { fastStart, balanced, highStability };

// The fixed record each profile carries: what the settings screen shows, and the engine values.
struct BufferProfileRecord {
    BufferProfile value;
    QString name;
    QString label;
    qint64 bufferSize; // engine stream buffer in bytes
    QString demuxerMaxBytes;
    QString demuxerMaxBackBytes;
    QString readaheadSecs;
};

namespace bufferProfiles {

// Every profile in lookup order.
[[nodiscard]] inline const QList<BufferProfileRecord>& all() {
    static const QList<BufferProfileRecord> records{
        {BufferProfile::fastStart, QStringLiteral("fastStart"), QStringLiteral("Fast Start (2s)"),
         16777216, QStringLiteral("33554432"), QStringLiteral("8388608"), QStringLiteral("10")},
        {BufferProfile::balanced, QStringLiteral("balanced"),
         QStringLiteral("Balanced (4s - Recommended)"), 33554432, QStringLiteral("67108864"),
         QStringLiteral("16777216"), QStringLiteral("20")},
        {BufferProfile::highStability, QStringLiteral("highStability"),
         QStringLiteral("High Stability (8s)"), 67108864, QStringLiteral("134217728"),
         QStringLiteral("33554432"), QStringLiteral("40")},
    };
    return records;
}

[[nodiscard]] inline const BufferProfileRecord& recordOf(BufferProfile profile) {
    for (const auto& r : all()) {
        if (r.value == profile) {
            return r;
        }
    }
    return all().front();
}

// The first profile whose name equals `name` exactly.
[[nodiscard]] inline std::optional<BufferProfile> byName(const QString& name) {
    for (const auto& r : all()) {
        if (r.name == name) {
            return r.value;
        }
    }
    return std::nullopt;
}

} // namespace bufferProfiles
