#pragma once

#include "core/player/AppTrack.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The player controls' track menu: which kind is open, the tracks it lists (as they were when it
// opened, so rows do not move under the remote), the one that plays, and the rows the view draws.
// The controls decide when it opens and closes and where the focus goes.
class TvTrackMenu {
public:
    // The same values as TvVideoControlsState::TrackMenuType.
    enum Kind { None, Audio, Subtitle };

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isOpen() const { return m_kind != None; }
    [[nodiscard]] bool isEmpty() const { return m_tracks.isEmpty(); }
    [[nodiscard]] int count() const { return int(m_tracks.size()); }
    [[nodiscard]] const AppTrack& track(int row) const { return m_tracks.at(row); }

    // Opens the `kind` menu over the player's tracks, marking the one that plays.
    void open(Kind kind, const AppTracks& tracks, const AppCurrentTrack& current);
    void close();
    // The player switched tracks while the menu is open: the mark follows. False when closed.
    bool follow(const AppCurrentTrack& current);

    // The row of the track that plays (0 when it is not listed).
    [[nodiscard]] int currentRow() const;
    // One {title, current} per row.
    [[nodiscard]] QVariantList items() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString emptyText() const;

private:
    [[nodiscard]] QString playingIdOf(const AppCurrentTrack& current) const;

    Kind m_kind = None;
    QList<AppTrack> m_tracks;
    QString m_currentId;
};
