/*
 * Turns the user's player settings into lists of engine property names and values, without
 * touching an engine. propertiesFor starts from the record of the chosen buffer profile, lets lite
 * mode replace some of its values, and appends the result of decodingFor. subtitleDefaultsFor is
 * separate and is not part of that list. The functions keep no state, so equal settings give equal
 * lists.
 */
#include "core/player/MpvEngineOptions.h"

#include "core/player/MpvProperties.h"
#include "core/utils/SubtitleLanguageHelper.h"

QList<MpvEngineOptions::Property> MpvEngineOptions::propertiesFor(const PlayerSettings& settings) {
    const bool lite = settings.liteMode;
    // The reference stays valid because the records live in a static list.
    const BufferProfileRecord& p = bufferProfiles::recordOf(settings.profile);
    const QString ua = QString::fromLatin1(playertext::kUserAgent);
    // Lite mode replaces the profile's limit with a smaller one, and only fastStart is told apart.
    // fastStart drops from 33554432 to 16777216 bytes; balanced (67108864) and highStability
    // (134217728) both drop to 25165824.
    const QString maxBytes =
        lite ? (settings.profile == BufferProfile::fastStart ? QStringLiteral("16777216")
                                                             : QStringLiteral("25165824"))
             : p.demuxerMaxBytes;
    // Only the entries that test lite or read the profile vary; the others are the same for every
    // player. With balanced, lite mode lowers the back buffer from 16777216 to 4194304 bytes, the
    // read-ahead from 20 to 5 and the decoder threads from 4 to 2.
    QList<Property> table = {
        {mpvprop::kUserAgent, ua},
        {mpvprop::kHttpHeaderFields,
         QStringLiteral("User-Agent: %1, Connection: keep-alive").arg(ua)},
        {mpvprop::kTlsVerify, QStringLiteral("yes")},
        {mpvprop::kCache, QStringLiteral("yes")},
        {mpvprop::kDemuxerMaxBytes, maxBytes},
        {mpvprop::kDemuxerMaxBackBytes, lite ? QStringLiteral("4194304") : p.demuxerMaxBackBytes},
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
    // Appended last, so the decoding entries are applied after all the fixed ones; the software
    // choice adds two entries, the others one.
    table.append(decodingFor(settings.decoder));
    return table;
}

QList<MpvEngineOptions::Property> MpvEngineOptions::decodingFor(const QString& decoder) {
    // Matching is by part of the name and ignores case, so a label with extra words still works.
    // The order of the tests matters: a name holding both "software" and "safe" counts as
    // software.
    const QString lower = decoder.toLower();
    if (lower.contains(QLatin1String("software"))) {
        return {{mpvprop::kHwdec, QStringLiteral("no")},
                {mpvprop::kVf, QStringLiteral("format=yuv420p")}};
    }
    if (lower.contains(QLatin1String("safe")) || lower.contains(QLatin1String("compat"))) {
        return {{mpvprop::kHwdec, QStringLiteral("mediacodec-copy,no")}};
    }
    // Any other name, an empty one included, lands here: the engine picks a hardware decoder from
    // those it considers safe and falls back to software if none works.
    return {{mpvprop::kHwdec, QStringLiteral("auto-safe")}};
}

QList<MpvEngineOptions::Property> MpvEngineOptions::subtitleDefaultsFor(const QString& preference) {
    // Off is tested first because it must set properties of its own; an empty list would leave the
    // engine free to pick a subtitle track.
    if (SubtitleLanguageHelper::isOff(preference)) {
        return {{mpvprop::kSubsFallback, QStringLiteral("no")},
                {mpvprop::kSid, QStringLiteral("no")}};
    }
    const QString slang = SubtitleLanguageHelper::getSlangValue(preference);
    // No language to prefer: with nothing to apply, the engine keeps its own default.
    if (slang.isEmpty()) {
        return {};
    }
    return {{mpvprop::kSlang, slang}};
}
