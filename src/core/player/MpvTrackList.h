#pragma once

#include "core/player/AppTrack.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The engine's track list and its audio and subtitle selections as last reported, read as the
// screens see tracks. Kinds are the engine's ("audio", "sub"); every list starts with the
// pseudo-tracks "auto" and "no".
class MpvTrackList {
public:
    void setEngineList(QVariantList list) { m_list = std::move(list); }
    // The engine's selection property of `kind` ("auto", "no" or a track id).
    void setSelection(const char* kind, const QString& selection);
    [[nodiscard]] QString selection(const char* kind) const;

    // The engine's records of `kind`, in its order.
    [[nodiscard]] QList<QVariantMap> ofKind(const char* kind) const;
    [[nodiscard]] AppTracks tracks() const;
    [[nodiscard]] AppCurrentTrack current() const;
    // The track the engine marked selected, else the pseudo-track of the selection.
    [[nodiscard]] AppTrack currentOf(const char* kind) const;

    // The selection property value that picks `track` of `kind`: its engine record while that
    // track is still listed, then "no" for any of the engine's ways of saying none, "auto", a
    // listed id in any case, and "auto" for anything unknown.
    [[nodiscard]] QString selectionFor(const char* kind, const AppTrack& track) const;
    // What tells one set of tracks of `kind` from another: ids, languages and titles. The engine
    // republishes its list whenever a selection changes; this does not change with it.
    [[nodiscard]] QStringList signatureOf(const char* kind) const;

    [[nodiscard]] static AppTrack fromEngine(const QVariantMap& engineTrack);
    [[nodiscard]] static AppTrack pseudoTrack(const char* kind, const char* id);
    // Ids alone would hide a track whose title or language the engine learned later.
    [[nodiscard]] static bool sameAsShown(const AppCurrentTrack& a, const AppCurrentTrack& b);

private:
    QVariantList m_list;
    QString m_aid = QStringLiteral("auto");
    QString m_sid = QStringLiteral("auto");
};
