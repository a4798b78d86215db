/*
 * Gives the player one spelling of each engine name as a compile-time C string, so that a mistyped
 * constant fails to compile instead of being refused by the engine at run time. The constants are
 * passed to the engine as they stand or compared with the text it reports, so a changed value
 * changes what is asked of the engine. Comparisons have to look at the characters, as MpvTrackList
 * does through QLatin1String, and not at the pointers.
 */
#pragma once

// Every engine property, option, command and event-facing name the player uses, in one place.
namespace mpvprop {

// Creation options.
inline constexpr const char* kStreamBufferSize = "stream-buffer-size";
// mpv hands these key and value pairs to libavformat when it opens the stream; the next name does
// the same for the demuxer. A pair set on one does not reach the other.
inline constexpr const char* kStreamLavfOptions = "stream-lavf-o";
inline constexpr const char* kDemuxerLavfOptions = "demuxer-lavf-o";
// An option of libavformat rather than of mpv, hence the underscore: it is a key inside the two
// lists above, not a property of its own.
inline constexpr const char* kProtocolWhitelist = "protocol_whitelist";
inline constexpr const char* kVideoOutput = "vo";
inline constexpr const char* kAudioOutput = "ao";
// A value rather than an option name: the log level that lets through warnings and anything more
// severe.
inline constexpr const char* kLogLevel = "warn";
inline constexpr const char* kYtdl = "ytdl";

// Properties applied to every new player.
inline constexpr const char* kUserAgent = "user-agent";
inline constexpr const char* kHttpHeaderFields = "http-header-fields";
inline constexpr const char* kTlsVerify = "tls-verify";
inline constexpr const char* kCache = "cache";
// Limits the data buffered ahead of the playback position; the back limit covers data kept behind
// it for seeking backwards.
inline constexpr const char* kDemuxerMaxBytes = "demuxer-max-bytes";
inline constexpr const char* kDemuxerMaxBackBytes = "demuxer-max-back-bytes";
inline constexpr const char* kDemuxerLavfProbesize = "demuxer-lavf-probesize";
inline constexpr const char* kDemuxerLavfAnalyzeDuration = "demuxer-lavf-analyzeduration";
// A target in seconds; reading ahead still stops earlier when the byte limit above is reached.
inline constexpr const char* kDemuxerReadaheadSecs = "demuxer-readahead-secs";
// Lets the engine pause itself when the cache runs dry. The wait is how many seconds must be
// buffered before it resumes, and the initial flag applies that wait before playback starts.
inline constexpr const char* kCachePause = "cache-pause";
inline constexpr const char* kCachePauseWait = "cache-pause-wait";
inline constexpr const char* kCachePauseInitial = "cache-pause-initial";
inline constexpr const char* kNetworkTimeout = "network-timeout";
inline constexpr const char* kVdLavcFast = "vd-lavc-fast";
inline constexpr const char* kVdLavcThreads = "vd-lavc-threads";
inline constexpr const char* kFramedrop = "framedrop";
inline constexpr const char* kAutosync = "autosync";
inline constexpr const char* kVideoSync = "video-sync";
inline constexpr const char* kForceSeekable = "force-seekable";
inline constexpr const char* kHrSeek = "hr-seek";
inline constexpr const char* kAudioPitchCorrection = "audio-pitch-correction";
inline constexpr const char* kScale = "scale";
inline constexpr const char* kCscale = "cscale";
inline constexpr const char* kDscale = "dscale";
inline constexpr const char* kCorrectPts = "correct-pts";
inline constexpr const char* kSubAuto = "sub-auto";
inline constexpr const char* kAudioFileAuto = "audio-file-auto";
inline constexpr const char* kSubBorderSize = "sub-border-size";
inline constexpr const char* kSubBorderColor = "sub-border-color";
inline constexpr const char* kSubShadowOffset = "sub-shadow-offset";
inline constexpr const char* kSubShadowColor = "sub-shadow-color";
inline constexpr const char* kSubAssOverride = "sub-ass-override";
inline constexpr const char* kSubFontProvider = "sub-font-provider";
inline constexpr const char* kSubFontSize = "sub-font-size";
inline constexpr const char* kSubsFallback = "subs-fallback";
inline constexpr const char* kSlang = "slang";
// The decoding asked for. `kHwdecCurrent` reports what is in use, which differs when the engine
// falls back to software.
inline constexpr const char* kHwdec = "hwdec";
inline constexpr const char* kVf = "vf";
inline constexpr const char* kSubVisibility = "sub-visibility";
inline constexpr const char* kKeepAspect = "keepaspect";

// Observed state and track selection.
inline constexpr const char* kTimePos = "time-pos";
inline constexpr const char* kDuration = "duration";
// A timestamp on the same scale as `kTimePos`, not an amount of buffered time.
inline constexpr const char* kDemuxerCacheTime = "demuxer-cache-time";
inline constexpr const char* kPause = "pause";
// Set while the engine waits for its cache, separately from `kPause`.
inline constexpr const char* kPausedForCache = "paused-for-cache";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kTrackList = "track-list";
// Takes a track id, "auto" or "no", as do the next two.
inline constexpr const char* kAid = "aid";
inline constexpr const char* kSid = "sid";
inline constexpr const char* kVid = "vid";
inline constexpr const char* kSubText = "sub-text";
// The size after aspect correction: 720x576 shown at 16:9 reads as 1024x576.
inline constexpr const char* kVideoWidth = "dwidth";
inline constexpr const char* kVideoHeight = "dheight";
inline constexpr const char* kHwdecCurrent = "hwdec-current";

// Commands.
inline constexpr const char* kLoadFile = "loadfile";
inline constexpr const char* kSeek = "seek";
inline constexpr const char* kStop = "stop";

// Track kinds as the engine names them in its track list.
inline constexpr const char* kTrackAudio = "audio";
inline constexpr const char* kTrackSub = "sub";

} // namespace mpvprop

// Texts the player sends to servers and the engine.
namespace playertext {
inline constexpr const char* kUserAgent = "VLC/3.0.9 LibVLC/3.0.9";
// The commas belong to the value. mpv also separates list pairs with commas, so inside such a list
// this text needs quoting.
inline constexpr const char* kProtocols = "udp,rtp,tcp,tls,data,file,http,https,crypto";
} // namespace playertext
