#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

// One audio or subtitle track as the screens see it. The engine's pseudo-tracks have the ids
// "auto" and "no".
struct AppTrack {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title READ titleText)
    Q_PROPERTY(QString language READ languageText)

public:
    QString id;
    std::optional<QString> title;
    std::optional<QString> language;
    // The engine's own track record when this one came from the engine.
    std::optional<QVariantMap> nativeTrack;

    [[nodiscard]] QString titleText() const { return title.value_or(QString()); }
    [[nodiscard]] QString languageText() const { return language.value_or(QString()); }

    // Tracks are the same track when their ids are; names and engine records do not count.
    friend bool operator==(const AppTrack& a, const AppTrack& b) { return a.id == b.id; }
};

// Both track lists in the engine's order, pseudo-tracks included.
struct AppTracks {
    QList<AppTrack> audio;
    QList<AppTrack> subtitle;

    friend bool operator==(const AppTracks& a, const AppTracks& b) {
        return a.audio == b.audio && a.subtitle == b.subtitle;
    }
};

// The selected track of each kind.
struct AppCurrentTrack {
    AppTrack audio;
    AppTrack subtitle;

    friend bool operator==(const AppCurrentTrack& a, const AppCurrentTrack& b) {
        return a.audio == b.audio && a.subtitle == b.subtitle;
    }
};

Q_DECLARE_METATYPE(AppTrack)
Q_DECLARE_METATYPE(AppTracks)
Q_DECLARE_METATYPE(AppCurrentTrack)
