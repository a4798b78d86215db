/*
 * Reads the stored subtitle language asynchronously and turns it into engine options or a track
 * selection. Both paths wait for the answer, then check that this object still exists and the
 * engine is still open before touching either. The track path runs once per distinct set of
 * subtitle tracks and gives way to a choice the user made during the wait. A failed read changes
 * nothing, while an empty answer means the default language.
 */
#include "core/player/MpvSubtitlePreference.h"

#include "core/player/MpvEngineCalls.h"
#include "core/player/MpvEngineOptions.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvTrackList.h"
#include "core/player/MpvValues.h"
#include "core/utils/SubtitleLanguageHelper.h"

#include <QPointer>

namespace {

// What nothing stored means.
const QString kDefaultSubtitleLanguage = QStringLiteral("English");

// Ids are compared as text throughout, so a numeric 2 from the engine equals "2".
QString subtitleIdOf(const QVariantMap& track) {
    return MpvValues::trackIdText(track.value("id"));
}

} // namespace

MpvSubtitlePreference::MpvSubtitlePreference(PlayerSettings::SubtitlePreference ask,
                                             MpvEngineCalls& calls, const MpvTrackList& tracks)
    : m_ask(std::move(ask)), m_calls(&calls), m_tracks(&tracks) {}

QCoro::Task<std::optional<QString>> MpvSubtitlePreference::askPreference() const {
    if (!m_ask) {
        co_return std::nullopt;
    }
    co_return co_await m_ask();
}

void MpvSubtitlePreference::applyDefaults() {
    // The task starts at once and goes on after its handle is dropped, so the caller does not wait
    // for the options to be set.
    applyDefaultsAsync();
}

QCoro::Task<void> MpvSubtitlePreference::applyDefaultsAsync() {
    // The object can be destroyed while the coroutine is suspended; members may be used after the
    // wait only through this pointer.
    QPointer<MpvSubtitlePreference> self(this);
    std::optional<QString> stored;
    try {
        stored = co_await askPreference();
    } catch (...) {
        co_return;
    }
    if (!self || !self->m_calls->isOpen()) {
        co_return;
    }
    for (const auto& [name, value] :
         MpvEngineOptions::subtitleDefaultsFor(stored.value_or(kDefaultSubtitleLanguage))) {
        self->m_calls->set(name, value);
    }
}

void MpvSubtitlePreference::onTracksChanged() {
    const QStringList signature = m_tracks->signatureOf(mpvprop::kTrackSub);
    // Selecting a track makes the engine republish its list. Without this comparison our own
    // selection would start another round and could override a later pick by the user.
    if (!signature.isEmpty() && signature != m_appliedFor) {
        // Recorded before the read begins, so that a second report of the same tracks during the
        // wait starts nothing.
        m_appliedFor = signature;
        applyToTracksAsync();
    }
}

QCoro::Task<void> MpvSubtitlePreference::applyToTracksAsync() {
    QPointer<MpvSubtitlePreference> self(this);
    // A subtitle the user picks while the preference is being read wins over the preference.
    const quint64 choice = m_userChoices;
    std::optional<QString> stored;
    try {
        stored = co_await askPreference();
    } catch (...) {
        co_return;
    }
    if (!self || !self->m_calls->isOpen() || self->m_userChoices != choice) {
        co_return;
    }
    try {
        // The track list is read after the wait, so the choice fits the tracks known now, not
        // those that started the read.
        if (const auto id = choiceFor(stored.value_or(kDefaultSubtitleLanguage), *self->m_tracks)) {
            self->m_calls->setAsync(mpvprop::kSid, *id);
        }
    } catch (...) {
        // A preference that cannot be applied leaves the engine's own choice.
    }
}

std::optional<QString> MpvSubtitlePreference::choiceFor(const QString& preference,
                                                        const MpvTrackList& tracks) {
    const QList<QVariantMap> subs = tracks.ofKind(mpvprop::kTrackSub);
    if (SubtitleLanguageHelper::isOff(preference)) {
        QString id = QStringLiteral("no");
        for (const auto& t : subs) {
            if (MpvValues::isNoTrackId(subtitleIdOf(t))) {
                id = subtitleIdOf(t);
                break;
            }
        }
        // Compared with the selection property, not the selected track: under "auto" with no
        // subtitle showing, "no" is still sent so that the engine does not pick one later.
        if (tracks.selection(mpvprop::kTrackSub) == id) {
            return std::nullopt;
        }
        return id;
    }
    const auto match = SubtitleLanguageHelper::findMatchingTrack(
        subs, preference, subtitleIdOf,
        [](const QVariantMap& t) { return MpvValues::textField(t, "lang"); },
        [](const QVariantMap& t) { return MpvValues::textField(t, "title"); });
    // Compared with the track in use: if the property is "auto" and the engine chose track 2, a
    // match on 2 needs no call.
    if (!match || subtitleIdOf(*match) == tracks.currentOf(mpvprop::kTrackSub).id) {
        return std::nullopt;
    }
    return subtitleIdOf(*match);
}
