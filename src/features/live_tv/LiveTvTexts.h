#pragma once

#include <QString>

// What Live TV shows of the playing channel when its record leaves a field blank.
namespace livetvtexts {

inline const QString kUnknownChannel = QStringLiteral("Unknown Channel");
inline const QString kLiveStream = QStringLiteral("Live Stream");
inline const QString kGeneral = QStringLiteral("General");

} // namespace livetvtexts
