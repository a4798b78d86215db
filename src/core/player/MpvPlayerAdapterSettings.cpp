// The settings a new engine is given: demuxer and cache, hardware decoding, subtitles.
#include "core/player/MpvPlayerAdapter.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/player/MpvProperties.h"
#include "core/player/MpvValues.h"
#include "core/services/LiteModeService.h"
#include "core/services/StreamBufferService.h"
#include "core/utils/SubtitleLanguageHelper.h"

#include <cmath>

namespace {
// Stands in when no subtitle preference is stored.
const QString kDefaultSubtitle = QStringLiteral("English");
} // namespace

// Lite mode replaces the profile's cache sizes, its read-ahead and the thread count with smaller
// fixed values; the other entries are the same for all profiles.
void MpvPlayerAdapter::_applyMpvDemuxerSettings() {
    if (!m_handle) {
        return;
    }
    try {
        const bool lite = LiteModeService::isLiteMode();
        const BufferProfileRecord& p = bufferProfiles::recordOf(m_profile);
        const QString ua = QString::fromLatin1(playertext::kUserAgent);
        // In bytes: 16777216 is 16 MiB for the fast-start profile and 25165824 is 24 MiB for the
        // others. Outside lite mode the profile's own figure is used.
        const QString maxBytes =
            lite ? (m_profile == BufferProfile::fastStart ? QStringLiteral("16777216")
                                                          : QStringLiteral("25165824"))
                 : p.demuxerMaxBytes;
        // Written to the engine from top to bottom. The three cache-pause entries belong together:
        // playback neither waits for the cache at the start nor pauses when it runs low.
        const std::pair<const char*, QString> table[] = {
            {mpvprop::kUserAgent, ua},
            {mpvprop::kHttpHeaderFields,
             QStringLiteral("User-Agent: %1, Connection: keep-alive").arg(ua)},
            {mpvprop::kTlsVerify, QStringLiteral("yes")},
            {mpvprop::kCache, QStringLiteral("yes")},
            {mpvprop::kDemuxerMaxBytes, maxBytes},
            {mpvprop::kDemuxerMaxBackBytes,
             lite ? QStringLiteral("4194304") : p.demuxerMaxBackBytes},
            {mpvprop::kDemuxerLavfProbesize, QStringLiteral("1000000")},
            {mpvprop::kDemuxerLavfAnalyzeDuration, QStringLiteral("0.5")},
            {mpvprop::kDemuxerReadaheadSecs, lite ? QStringLiteral("5") : p.readaheadSecs},
            {mpvprop::kCachePause, QStringLiteral("no")},
            {mpvprop::kCachePauseWait, QStringLiteral("0")},
            {mpvprop::kCachePauseInitial, QStringLiteral("no")},
            {mpvprop::kNetworkTimeout, QStringLiteral("10")},
            {mpvprop::kVdLavcFast, QStringLiteral("yes")},
            {mpvprop::kVdLavcThreads, lite ? QStringLiteral("2") : QStringLiteral("4")},
            {mpvprop::kFramedrop, QStringLiteral("vo")},
            {mpvprop::kAutosync, QStringLiteral("30")},
            {mpvprop::kVideoSync, QStringLiteral("audio")},
            {mpvprop::kForceSeekable, QStringLiteral("yes")},
            {mpvprop::kHrSeek, QStringLiteral("yes")},
            {mpvprop::kAudioPitchCorrection, QStringLiteral("no")},
            {mpvprop::kScale, QStringLiteral("bilinear")},
            {mpvprop::kCscale, QStringLiteral("bilinear")},
            {mpvprop::kDscale, QStringLiteral("bilinear")},
            {mpvprop::kCorrectPts, QStringLiteral("yes")},
            {mpvprop::kSubAuto, QStringLiteral("all")},
            {mpvprop::kAudioFileAuto, QStringLiteral("all")},
            {mpvprop::kSubBorderSize, QStringLiteral("2.5")},
            {mpvprop::kSubBorderColor, QStringLiteral("0.0/0.0/0.0/0.9")},
            {mpvprop::kSubShadowOffset, QStringLiteral("1.5")},
            {mpvprop::kSubShadowColor, QStringLiteral("0.0/0.0/0.0/0.7")},
            {mpvprop::kSubAssOverride, QStringLiteral("force")},
            {mpvprop::kSubFontProvider, QStringLiteral("auto")},
        };
        for (const auto& [name, value] : table) {
            _setProperty(name, value);
        }
        // Starts a coroutine and may return before the stored preference has been read, so the
        // hardware decoding below does not wait for it and must not depend on it.
        _applyDefaultSubtitle();
        _applyHardwareDecoding();
    } catch (...) {
        // Playback goes on with whatever was applied.
    }
}

QCoro::Task<std::optional<QString>> MpvPlayerAdapter::_storedDefaultSubtitle() const {
    // No settings store and no stored value both come back as nothing, and callers put the default
    // in for either.
    if (!m_settings) {
        co_return std::nullopt;
    }
    co_return co_await m_settings->getSetting(settingkeys::kDefaultSubtitle);
}

void MpvPlayerAdapter::_applyDefaultSubtitle() {
    // The task is dropped on purpose of not waiting: a QCoro task starts at once and runs on
    // without its returned object. Errors while reading the setting are caught inside it.
    _applyDefaultSubtitleAsync();
}

QCoro::Task<void> MpvPlayerAdapter::_applyDefaultSubtitleAsync() {
    // The player may be deleted while the read is suspended. The guarded pointer is taken before
    // the wait, and after it members are reached only through self.
    QPointer<MpvPlayerAdapter> self(this);
    std::optional<QString> stored;
    try {
        stored = co_await _storedDefaultSubtitle();
    } catch (...) {
        co_return;
    }
    // Covers both ways the player can go away during the wait: deleted, or still there but
    // disposed.
    if (!self || self->isDisposed()) {
        co_return;
    }
    const QString value = stored.value_or(kDefaultSubtitle);
    if (SubtitleLanguageHelper::isOff(value)) {
        // Switching off takes both writes: one stops the engine from falling back to some other
        // subtitle track, the other selects none.
        self->_setProperty(mpvprop::kSubsFallback, QStringLiteral("no"));
        self->_setProperty(mpvprop::kSid, QStringLiteral("no"));
        co_return;
    }
    const QString slang = SubtitleLanguageHelper::getSlangValue(value);
    // An empty value means no language code was found, and the engine's language setting is left
    // as it is.
    if (!slang.isEmpty()) {
        self->_setProperty(mpvprop::kSlang, slang);
    }
}

// Matches on parts of the lower-cased decoder name, and the first match wins: a name with both
// "software" and "safe" in it turns hardware decoding off.
void MpvPlayerAdapter::_applyHardwareDecoding() {
    const QString decoder = StreamBufferService::currentDecoder().toLower();
    if (decoder.contains(QLatin1String("software"))) {
        _setProperty(mpvprop::kHwdec, QStringLiteral("no"));
        _setProperty(mpvprop::kVf, QStringLiteral("format=yuv420p"));
    } else if (decoder.contains(QLatin1String("safe")) ||
               decoder.contains(QLatin1String("compat"))) {
        // Tries the copying MediaCodec decoder, then falls back to software decoding.
        _setProperty(mpvprop::kHwdec, QStringLiteral("mediacodec-copy,no"));
    } else {
        _setProperty(mpvprop::kHwdec, QStringLiteral("auto-safe"));
    }
}

void MpvPlayerAdapter::_setupTrackStreamForwarding() {
    m_listeners.append(connect(this, &MpvPlayerAdapter::_engineTrackListChanged, this, [this] {
        // The closed flag silences only the signal; the subtitle preference below is still
        // followed.
        if (!m_tracksClosed) {
            emit tracksChanged(_mapTracks());
        }
        // The engine republishes its list whenever a selection changes; the preference is applied
        // only when the tracks themselves change, so a track the user picked stays picked.
        QStringList signature;
        // One entry per subtitle track, built from id, language and title, such as "2|eng|Full". A
        // selection change leaves these the same, so the lists compare equal.
        for (const auto& t : _engineTracks(mpvprop::kTrackSub)) {
            signature << MpvValues::trackIdText(t.value("id")) + QLatin1Char('|') +
                             t.value("lang").toString() + QLatin1Char('|') +
                             t.value("title").toString();
        }
        // An empty list, as between two items, neither applies the preference nor clears the
        // remembered signature.
        if (!signature.isEmpty() && signature != m_preferredAppliedFor) {
            // Remembered before the coroutine starts, so the same list published again during its
            // wait does not start a second one.
            m_preferredAppliedFor = signature;
            _applyPreferredSubtitleLanguage();
        }
    }));
    m_listeners.append(connect(this, &MpvPlayerAdapter::_engineCurrentTrackChanged, this, [this] {
        if (m_currentTrackClosed) {
            return;
        }
        // Compared with the last track announced, so a repeated report of the same track emits
        // nothing.
        const AppCurrentTrack current = _mapCurrentTrack();
        // Ids alone would hide a track whose title or language the engine learned later.
        const bool same = m_lastCurrentTrack && *m_lastCurrentTrack == current &&
                          m_lastCurrentTrack->audio.title == current.audio.title &&
                          m_lastCurrentTrack->subtitle.title == current.subtitle.title &&
                          m_lastCurrentTrack->audio.language == current.audio.language &&
                          m_lastCurrentTrack->subtitle.language == current.subtitle.language;
        if (!same) {
            m_lastCurrentTrack = current;
            emit currentTrackChanged(current);
        }
    }));
}

// Picks a track from the actual list, whereas the default applied at start only gives the engine a
// language to prefer.
QCoro::Task<void> MpvPlayerAdapter::_applyPreferredSubtitleLanguage() {
    QPointer<MpvPlayerAdapter> self(this);
    // A subtitle the user picks while the preference is being read wins over the preference.
    const quint64 choice = m_subtitleChoices;
    std::optional<QString> stored;
    try {
        stored = co_await _storedDefaultSubtitle();
    } catch (...) {
        co_return;
    }
    if (!self || self->isDisposed() || self->m_subtitleChoices != choice) {
        co_return;
    }
    try {
        const QString value = stored.value_or(kDefaultSubtitle);
        // Read after the wait, so the match is made against the tracks present now, not those that
        // started the coroutine.
        const QList<QVariantMap> subs = self->_engineTracks(mpvprop::kTrackSub);
        const auto idOf = [](const QVariantMap& t) {
            return MpvValues::trackIdText(t.value("id"));
        };
        if (SubtitleLanguageHelper::isOff(value)) {
            // Plain "no" is used unless the list has its own entry for no track, whose id is then
            // taken. With m_sid at "2" the change is sent; if it already equals the id, nothing
            // is.
            QString id = QStringLiteral("no");
            for (const auto& t : subs) {
                if (MpvValues::isNoTrackId(idOf(t))) {
                    id = idOf(t);
                    break;
                }
            }
            if (self->m_sid != id) {
                self->_setPropertyAsync(mpvprop::kSid, id);
            }
            co_return;
        }
        const auto match = SubtitleLanguageHelper::findMatchingTrack(
            subs, value, idOf, [](const QVariantMap& t) { return MpvValues::textField(t, "lang"); },
            [](const QVariantMap& t) { return MpvValues::textField(t, "title"); });
        // Sent only for a match that is not already the current track. With no match the selection
        // stays as it is.
        if (match && idOf(*match) != self->_currentTrackOf(mpvprop::kTrackSub, self->m_sid).id) {
            self->_setPropertyAsync(mpvprop::kSid, idOf(*match));
        }
    } catch (...) {
        // A preference that cannot be applied leaves the engine's own choice.
    }
}
