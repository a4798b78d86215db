/*
 * Holds the settings screen's wording as inline constants, fixed tables and small functions that
 * fit a runtime value into a sentence. The two larger tables, sections() and clearActions(), are
 * built on their first call and then shared by reference, while bufferOptions() builds a new list
 * each time from the buffering profiles. Several texts here also appear letter for letter as
 * defaults in SettingsValues, such as "Fit (16:9)" and "0 Hours (UTC)", so rewording one here
 * means rewording it there too.
 */
#pragma once

#include "core/utils/CountedNoun.h"
#include "core/player/BufferProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything the settings screen and its dialogs say, in one place.
namespace settingstexts {

using namespace Qt::Literals::StringLiterals;

// How a card acts: "chevron" opens something, "value" shows a value, "switch" shows a switch.
struct Card {
    // The table in sections() fills a card by position: id, title, subtitle, kind. All four are
    // strings, so reordering the fields would still compile and would silently put texts in the
    // wrong place.
    QString id;
    QString title;
    QString subtitle;
    QString kind;
};

struct Section {
    QString title;
    QList<Card> cards;
};

// The cards in display order, section by section.
inline const QList<Section>& sections() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The order of the entries is the order on screen.
    static const QList<Section> table{
        {u"CONTENT"_s,
         {{u"playlists"_s, u"Manage Playlists"_s, u"Add, edit or remove your playlists"_s,
           u"chevron"_s},
          {u"epg"_s, u"EPG Sources"_s, u"Add or manage EPG sources & guide sync"_s, u"chevron"_s},
          {u"categories"_s, u"Manage Categories"_s, u"View and organize content categories"_s,
           u"chevron"_s},
          {u"device_key"_s, u"Device Key"_s, u"Pairing MAC and PIN for the web portal"_s,
           u"chevron"_s}}},
        {u"PLAYBACK"_s,
         {{u"buffer_profile"_s, u"Stream Buffer Optimization"_s,
           u"YouTube/Netflix-style pre-buffer to prevent stutter"_s, u"value"_s},
          {u"auto_play"_s, u"Auto Play Next Episode"_s,
           u"Automatically play next episode in series"_s, u"switch"_s},
          {u"subtitle"_s, u"Default Subtitle"_s, u"Set your preferred subtitle language"_s,
           u"value"_s},
          {u"time_format"_s, u"Time Format"_s, u"Choose 12h or 24h time format"_s, u"value"_s},
          {u"channel_font_size"_s, u"Channel List Font Size"_s,
           u"Adjust font size for TV channel lists & player overlays"_s, u"value"_s}}},
        {u"PARENTAL & PRIVACY"_s,
         {{u"parental"_s, u"Parental Control"_s, u"PIN protection & 18+ category restrictions"_s,
           u"value"_s},
          {u"clear_history"_s, u"Clear History & Favorites"_s,
           u"Clear continue watching, favorites or all"_s, u"chevron"_s},
          {u"clear_cache"_s, u"Clear Cache"_s, u"Free up storage by clearing image cache"_s,
           u"value"_s}}},
        {u"SYSTEM"_s,
         {{u"speed_test"_s, u"Speed Test"_s, u"Check your internet connection speed & latency"_s,
           u"chevron"_s},
          {u"player_settings"_s, u"Player Settings"_s,
           u"Hardware acceleration, decoder & aspect ratio"_s, u"chevron"_s},
          {u"trailers"_s, u"Trailers"_s, u"TMDb API key used to find trailers"_s, u"value"_s},
          {u"about"_s, u"About"_s, u"App version, media engine & database stats"_s, u"chevron"_s}}},
    };
    return table;
}

// A choice in a dialog: the text shown, its second line, and what is stored.
struct Option {
    QString title;
    QString subtitle;
    // For a buffering profile this is its name while the title is its label, so the label can be
    // reworded without changing what is stored.
    QString value;
};

// The buffering profiles under the names the card shows, so the dialog and the card agree.
inline QList<Option> bufferOptions() {
    // Matched to the profiles by position alone: the first text belongs to the first entry of
    // bufferProfiles::all(). Reordering the profiles, or adding one in the middle, calls for the
    // same change here.
    static const QStringList subtitles{
        u"Lowest startup delay. Best for ultra-fast fiber & ethernet."_s,
        u"Default smooth streaming with zero micro-stutters."_s,
        u"Deep pre-buffer buffer. Best for cellular or unstable Wi-Fi."_s,
    };
    QList<Option> list;
    for (const BufferProfileRecord& profile : bufferProfiles::all()) {
        // The list's size before the append is the index of the current profile: 0 on the first
        // pass, 1 on the second. value() gives an empty string past the end, so a fourth profile
        // would get a blank second line rather than an out-of-range access.
        list << Option{profile.label, subtitles.value(list.size()), profile.name};
    }
    return list;
}

// Player settings.
inline const QString kFastMode = u"\u26A1 Fast Mode"_s;
inline const QString kQualityMode = u"\u2728 Quality Mode"_s;
inline const QString kPlaybackModeSubtitle =
    u"\u26A1 Fast: quick start, less memory \u2022 \u2728 Quality: deeper buffer, more decoder "
    "threads"_s;
inline const QString kBuiltInEngine = u"Built-in Player (libmpv)"_s;
inline const QString kExternalEngine = u"External Player (VLC / System Player)"_s;
inline const QString kSoftwareDecoder = u"Software Decoding (FFmpeg)"_s;
// Reuses kSoftwareDecoder, so the entry and the constant can't drift apart. The constant has to
// stay defined above this list, because both are initialized at startup in the order they are
// written.
inline const QStringList kDecoders{u"Hardware Decoding (auto)"_s, kSoftwareDecoder};
// What the engine rows say of this machine, from the engine itself.
inline QString engineVersion(const QString& engine, const QString& ffmpeg) {
    // Without an engine text the FFmpeg version is ignored, even when it is known.
    if (engine.isEmpty()) {
        return u"libmpv (version not reported)"_s;
    }
    // With engine "A" and ffmpeg "B" this reads "A • FFmpeg B"; with ffmpeg empty it is just "A",
    // with no dangling bullet.
    return ffmpeg.isEmpty() ? engine : engine + u" \u2022 FFmpeg "_s + ffmpeg;
}
inline QString engineLine(const QString& engine, const QString& ffmpeg) {
    // Tested here as well, before engineVersion() is called: its "version not reported" text would
    // otherwise end up in the middle of this sentence.
    if (engine.isEmpty()) {
        return u"The built-in engine, or an external player"_s;
    }
    return engineVersion(engine, ffmpeg) + u", or an external player"_s;
}
inline QString decoderInUse(const QString& decoder) {
    // An empty decoder means none has been reported yet, so the row says when it will be known
    // instead of staying blank.
    return decoder.isEmpty() ? u"known once a video has played"_s : decoder;
}
// The first entry is also the default aspect ratio in SettingsValues, which spells out the same
// text itself.
inline const QStringList kAspectRatios{u"Fit (16:9)"_s, u"Stretch to Screen"_s, u"Original"_s,
                                       u"Zoom"_s};

// The guide dialog.
inline const QString kGuidePlaylistMode = u"Playlist XMLTV (Default)"_s;
inline const QString kGuideCustomMode = u"Custom XMLTV URL"_s;
inline const QString kGuideMergedMode = u"Merged (Both)"_s;
// Built from the named constants above, so a mode compared against one of them matches the entry
// in this list. As with the decoders, the constants must come first.
inline const QStringList kGuideModes{kGuidePlaylistMode, kGuideCustomMode, kGuideMergedMode};
// One-hour steps from -4 to +4, with the unshifted entry in the middle at index 4. That entry is
// the default time shift in SettingsValues.
inline const QStringList kGuideOffsets{u"-4 Hours"_s, u"-3 Hours"_s,      u"-2 Hours"_s,
                                       u"-1 Hour"_s,  u"0 Hours (UTC)"_s, u"+1 Hour"_s,
                                       u"+2 Hours"_s, u"+3 Hours"_s,      u"+4 Hours"_s};
// "Every 24 Hours", the second entry, is the default in SettingsValues.
inline const QStringList kGuideRefresh{u"Every 12 Hours"_s, u"Every 24 Hours"_s, u"Every 3 Days"_s,
                                       u"On App Startup"_s};
inline const QString kGuideConnecting = u"Connecting to EPG source..."_s;
inline const QString kGuideWorking = u"Downloading & parsing EPG..."_s;
inline const QString kGuideSavedNoChannels =
    u"EPG settings saved and guide synchronized successfully!"_s;
inline const QString kGuideSavedFailed =
    u"EPG saved. (Could not reach custom URL; please check link)"_s;
// Ends in a colon and a space, so the reason can be appended directly.
inline const QString kGuideNotSaved = u"EPG settings could not be saved: "_s;
// The number and its noun are put together by countedNoun(), so the sentence around them has to
// read well for one channel as for many. kGuideSavedNoChannels is the wording that gives no count.
inline QString guideSavedChannels(int count) {
    return u"EPG saved: "_s + countedNoun(count, u"channel"_s) + u" synchronized in real-time!"_s;
}

// Trailers.
inline const QString kTmdbKeyNotSet = u"Not set"_s;
inline const QString kTrailersAbout =
    u"Trailers come from the provider first, then from TMDb with this key, then from a YouTube "
    "search."_s;

// Clearing.
inline const QString kCacheCleared = u"Image cache cleared successfully (0 MB)"_s;
// Filled by position in clearActions(), like Card: kind, title, subtitle, then the message that
// reports the finished clearing.
struct ClearAction {
    QString kind;
    QString title;
    QString subtitle;
    QString message;
};
// Each entry clears one kind of data; the wording for clearing everything at once is kept apart,
// in kClearAllMessage and kClearAllQuestion.
inline const QList<ClearAction>& clearActions() {
    static const QList<ClearAction> list{
        {u"continue"_s, u"Clear Continue Watching"_s,
         u"Remove all in-progress watch markers across movies & series"_s,
         u"Continue Watching markers cleared"_s},
        {u"favorites"_s, u"Clear All Favorites"_s,
         u"Remove all saved favorite channels, movies & series"_s, u"All Favorites cleared"_s},
        {u"movies"_s, u"Clear Movies Watch History"_s,
         u"Reset resume points and progress for Movies only"_s, u"Movies watch history cleared"_s},
        {u"series"_s, u"Clear Series Watch History"_s,
         u"Reset all episode progress lines and resume data for TV Series"_s,
         u"Series watch history cleared"_s},
        {u"live"_s, u"Clear Live TV Favorites"_s,
         u"Remove all favorite markers on Live TV channels"_s, u"Live TV favorites cleared"_s},
    };
    return list;
}
inline const QString kClearAllMessage = u"All watch history, progress, and favorites cleared"_s;
// Starts with a full stop because it is a sentence ending: it fits after a text without one, as
// the subtitles in clearActions() are. "Reset resume points and progress for Movies only" then
// becomes two complete sentences.
inline const QString kCannotBeUndone = u". This cannot be undone."_s;
// Already contains the warning, so kCannotBeUndone must not be added to it.
inline const QString kClearAllQuestion =
    u"Remove all watch history, progress and favorites. This cannot be undone."_s;

// Parental control.
inline QString pinResetMessage(const QString& pin) {
    return u"PIN reset to default: "_s + pin;
}

// Device identity.
inline const QString kLoading = u"Loading..."_s;
inline const QString kMacCopied = u"Device MAC copied to clipboard"_s;
inline const QString kNeverSynced = u"Not synced with the portal yet"_s;
// The time is inserted as given. An empty one would leave "Last synced " hanging, so a device that
// has never synced needs kNeverSynced instead.
inline QString lastSyncText(const QString& when) {
    return u"Last synced "_s + when;
}

// About.
inline const QString kAppVersion = u"1.0.0 (Build 100) Pro"_s;

} // namespace settingstexts
