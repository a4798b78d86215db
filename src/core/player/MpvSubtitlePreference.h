#pragma once

#include "core/player/PlayerSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class MpvEngineCalls;
class MpvTrackList;

// Applies the user's preferred subtitle language to one engine: its defaults before the first
// open, then the matching track each time an item's subtitle tracks become known. The preference
// is asked for again each time, so a change applies to the next stream; a track the user picks
// stays picked.
class MpvSubtitlePreference final : public QObject {
    Q_OBJECT

public:
    // `calls` and `tracks` outlive this object.
    MpvSubtitlePreference(PlayerSettings::SubtitlePreference ask, MpvEngineCalls& calls,
                          const MpvTrackList& tracks);

    void applyDefaults();
    // The engine published its track list; applies the preference when the subtitle tracks
    // themselves changed.
    void onTracksChanged();
    // A new item starts: its tracks are new even where they look like the last item's.
    void onNewItem() { m_appliedFor.clear(); }
    // The user picked a subtitle; a preference still being read no longer applies.
    void onUserChoice() { ++m_userChoices; }

    // The subtitle id the preference asks of `tracks`, or nothing when the engine's selection
    // already is that one or no track matches. "Off" picks the engine's own "no" track if it
    // lists one.
    [[nodiscard]] static std::optional<QString> choiceFor(const QString& preference,
                                                          const MpvTrackList& tracks);

private:
    QCoro::Task<std::optional<QString>> askPreference() const;
    QCoro::Task<void> applyDefaultsAsync();
    QCoro::Task<void> applyToTracksAsync();

    PlayerSettings::SubtitlePreference m_ask;
    MpvEngineCalls* m_calls;
    const MpvTrackList* m_tracks;
    QStringList m_appliedFor;
    quint64 m_userChoices = 0;
};
