#pragma once

#include "core/player/PlayerSettings.h"

#include <QList>
#include <QString>

#include <utility>

// The engine's properties for a new player, from the user's choices: network and cache,
// decoding, picture scaling and the look of subtitles. Pure: the player applies them in order.
class MpvEngineOptions {
public:
    MpvEngineOptions() = delete;

    using Property = std::pair<const char*, QString>;

    // Everything set once, before the first open; hardware decoding last.
    [[nodiscard]] static QList<Property> propertiesFor(const PlayerSettings& settings);
    // The decoding choice as the user named it (see `PlayerSettings::decoder`).
    [[nodiscard]] static QList<Property> decodingFor(const QString& decoder);
    // What a subtitle preference sets before any track is known: "Off" keeps subtitles off even
    // where the engine would fall back to one; a language becomes the languages it prefers.
    [[nodiscard]] static QList<Property> subtitleDefaultsFor(const QString& preference);
};
