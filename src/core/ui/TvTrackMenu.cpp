/*
 * Holds a copy of one kind of track list, taken when the menu opens, and compares its ids with the
 * playing track's id, which follow() refreshes, to find the row to focus and the rows to draw.
 */
#include "core/ui/TvTrackMenu.h"

#include "core/ui/PlaybackTexts.h"

#include <QVariantMap>

void TvTrackMenu::open(Kind kind, const AppTracks& tracks, const AppCurrentTrack& current) {
    m_kind = kind;
    m_tracks = kind == Audio ? tracks.audio : tracks.subtitle;
    // Needs m_kind to be set already: playingIdOf() picks the audio or the subtitle id by it.
    m_currentId = playingIdOf(current);
}

void TvTrackMenu::close() {
    m_kind = None;
    m_tracks.clear();
}

bool TvTrackMenu::follow(const AppCurrentTrack& current) {
    if (!isOpen()) {
        return false;
    }
    m_currentId = playingIdOf(current);
    return true;
}

QString TvTrackMenu::playingIdOf(const AppCurrentTrack& current) const {
    return m_kind == Audio ? current.audio.id : current.subtitle.id;
}

// The first match wins: with ids a, b, c and b playing, the row is 1. An empty list gives 0 too,
// so callers check isEmpty() before they use the row.
int TvTrackMenu::currentRow() const {
    for (int i = 0; i < m_tracks.size(); ++i) {
        if (m_tracks.at(i).id == m_currentId) {
            return i;
        }
    }
    return 0;
}

QVariantList TvTrackMenu::items() const {
    QVariantList out;
    const bool audio = m_kind == Audio;
    for (int i = 0; i < m_tracks.size(); ++i) {
        const AppTrack& t = m_tracks.at(i);
        out.append(QVariantMap{{QStringLiteral("title"), playbacktexts::trackTitle(t, i, audio)},
                               {QStringLiteral("current"), t.id == m_currentId}});
    }
    return out;
}

QString TvTrackMenu::title() const {
    return m_kind == Audio ? QStringLiteral("Audio Tracks") : QStringLiteral("Subtitles");
}

QString TvTrackMenu::emptyText() const {
    return m_kind == Audio ? QStringLiteral("No alternative audio tracks")
                           : QStringLiteral("No subtitles available");
}
