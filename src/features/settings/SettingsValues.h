#pragma once

#include "core/services/StreamBufferService.h"
#include "features/settings/GuideSourcesModel.h"

#include <QString>
#include <QStringList>

class StoredSettings;

// What the settings screen shows, and the settings behind it.
struct SettingsValues {
    bool autoPlayNext = true;
    QString defaultSubtitle = QStringLiteral("English");
    QString timeFormat = QStringLiteral("24h");
    bool parentalLock = false;
    bool blockAdult = false;
    QString videoDecoder = StreamBufferService::defaultDecoderTitle;
    QString playerEngine = StreamBufferService::fastModeEngineTitle;
    QString aspectRatio = QStringLiteral("Fit (16:9)");
    GuideSettings guide{QStringLiteral("Playlist XMLTV (Default)"), QString(),
                        QStringLiteral("0 Hours (UTC)"), QStringLiteral("Every 24 Hours"),
                        QStringLiteral("Ready")};
    QString fontSizeKey = QStringLiteral("large");
    // A secret: shown masked, never logged.
    QString tmdbApiKey;
    // Empty until the cache has been measured.
    QString cacheLabel;

    // The settings fromStored() reads.
    [[nodiscard]] static QStringList storedKeys();
    // The stored settings as the screen shows them; what was never stored keeps its default.
    [[nodiscard]] static SettingsValues fromStored(const StoredSettings& stored);
};
