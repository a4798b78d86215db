/*
 * Keeps the engine's last reported track records and two selection values, and answers questions
 * by filtering those records by kind on each call. Nothing derived is cached, so answers follow
 * the latest list and selection, which are set separately and may briefly disagree. Tracks made
 * for the screens carry their engine record along, and `selectionFor` uses it to turn a screen's
 * pick back into a property value.
 */
#include "core/player/MpvTrackList.h"

#include "core/player/MpvProperties.h"
#include "core/player/MpvValues.h"

namespace {

// Compares the text, not the pointer. Any kind other than "audio" is handled as subtitles by the
// callers, so "video" would read and write the subtitle selection.
bool isAudio(const char* kind) {
    return QLatin1String(kind) == QLatin1String(mpvprop::kTrackAudio);
}

} // namespace

void MpvTrackList::setSelection(const char* kind, const QString& selection) {
    (isAudio(kind) ? m_aid : m_sid) = selection;
}

QString MpvTrackList::selection(const char* kind) const {
    return isAudio(kind) ? m_aid : m_sid;
}

QList<QVariantMap> MpvTrackList::ofKind(const char* kind) const {
    QList<QVariantMap> out;
    for (const QVariant& entry : m_list) {
        const QVariantMap track = entry.toMap();
        // An entry that is not a map converts to an empty one, has no type and is left out.
        if (track.value(QStringLiteral("type")).toString() == QLatin1String(kind)) {
            out.append(track);
        }
    }
    return out;
}

AppTrack MpvTrackList::fromEngine(const QVariantMap& engineTrack) {
    AppTrack t;
    t.id = MpvValues::trackIdText(engineTrack.value(QStringLiteral("id")));
    t.title = MpvValues::textField(engineTrack, "title");
    t.language = MpvValues::textField(engineTrack, "lang");
    // The whole record is kept so that `selectionFor` can check the track's type and id later.
    t.nativeTrack = engineTrack;
    return t;
}

AppTrack MpvTrackList::pseudoTrack(const char* kind, const char* id) {
    AppTrack t;
    t.id = QString::fromLatin1(id);
    // Shaped like an engine record, so `selectionFor` accepts "auto" and "no" by the same path as
    // real tracks.
    t.nativeTrack = QVariantMap{{QStringLiteral("type"), QString::fromLatin1(kind)},
                                {QStringLiteral("id"), t.id}};
    return t;
}

AppTracks MpvTrackList::tracks() const {
    AppTracks tracks;
    for (const char* kind : {mpvprop::kTrackAudio, mpvprop::kTrackSub}) {
        QList<AppTrack>& list = isAudio(kind) ? tracks.audio : tracks.subtitle;
        list.append(pseudoTrack(kind, "auto"));
        list.append(pseudoTrack(kind, "no"));
        for (const auto& t : ofKind(kind)) {
            list.append(fromEngine(t));
        }
    }
    return tracks;
}

AppTrack MpvTrackList::currentOf(const char* kind) const {
    for (const auto& t : ofKind(kind)) {
        if (t.value(QStringLiteral("selected")).toBool()) {
            return fromEngine(t);
        }
    }
    // Reached when no record is marked selected. A selection of "3" whose track is not marked
    // therefore reads as "auto", not as track 3.
    return pseudoTrack(kind, selection(kind) == QLatin1String("no") ? "no" : "auto");
}

AppCurrentTrack MpvTrackList::current() const {
    return {currentOf(mpvprop::kTrackAudio), currentOf(mpvprop::kTrackSub)};
}

QString MpvTrackList::selectionFor(const char* kind, const AppTrack& track) const {
    const QList<QVariantMap> listed = ofKind(kind);
    auto isListed = [&listed](const QString& id) {
        for (const auto& t : listed) {
            if (MpvValues::trackIdText(t.value("id")) == id) {
                return true;
            }
        }
        return false;
    };
    // Audio and subtitle ids are numbered separately, so the type must match: audio track 1 must
    // not pick subtitle track 1 by its record.
    if (track.nativeTrack &&
        track.nativeTrack->value(QStringLiteral("type")).toString() == QLatin1String(kind)) {
        const QString id = MpvValues::trackIdText(track.nativeTrack->value(QStringLiteral("id")));
        // An engine record of a track that has since gone falls through to the id rules.
        if (id == QLatin1String("auto") || id == QLatin1String("no") || isListed(id)) {
            return id;
        }
    }
    const QString lower = track.id.toLower();
    if (MpvValues::isNoTrackId(lower)) {
        return QStringLiteral("no");
    }
    if (lower == QLatin1String("auto")) {
        return QStringLiteral("auto");
    }
    for (const auto& t : listed) {
        const QString id = MpvValues::trackIdText(t.value("id"));
        // Returns the engine's own spelling of the id, not the caller's. With tracks 1 and 2
        // listed, "2" gives "2" and "7" falls through to "auto".
        if (id == track.id || id.toLower() == lower) {
            return id;
        }
    }
    return QStringLiteral("auto");
}

QStringList MpvTrackList::signatureOf(const char* kind) const {
    QStringList signature;
    for (const auto& t : ofKind(kind)) {
        // The selected flag is left out on purpose, since it changes with each pick. A track with
        // id 2, language "eng" and no title gives "2|eng|"; reordering the tracks changes the
        // result too.
        signature << MpvValues::trackIdText(t.value("id")) + QLatin1Char('|') +
                         t.value("lang").toString() + QLatin1Char('|') +
                         t.value("title").toString();
    }
    return signature;
}

bool MpvTrackList::sameAsShown(const AppCurrentTrack& a, const AppCurrentTrack& b) {
    return a == b && a.audio.title == b.audio.title && a.subtitle.title == b.subtitle.title &&
           a.audio.language == b.audio.language && a.subtitle.language == b.subtitle.language;
}
