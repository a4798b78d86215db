/*
 * Ties each observed engine property to a reply id and a read format, so one loop can register
 * them all and one switch can tell their changes apart.
 */
#pragma once

#include "core/player/MpvProperties.h"

#include <mpv/client.h>

#include <QtGlobal>

// The engine properties a player observes, each with the reply id its changes arrive under and
// the format it is read in.
enum class MpvObserved : quint64 {
    // Counting starts at 1, so Position arrives under 1 and HwdecCurrent under 13; 0 is the id of
    // no property here.
    Position = 1,
    Duration,
    Buffer,
    Pause,
    PausedForCache,
    Volume,
    TrackList,
    Aid,
    Sid,
    SubText,
    VideoWidth,
    VideoHeight,
    HwdecCurrent,
};

struct MpvObservedProperty {
    MpvObserved id;
    const char* name;
    // Decides what the event's data points to: a double, an int flag, an int64_t, a char* or an
    // mpv_node. The handler's cast must match it.
    mpv_format format;
};

inline constexpr MpvObservedProperty kMpvObservedProperties[] = {
    {MpvObserved::Position, mpvprop::kTimePos, MPV_FORMAT_DOUBLE},
    {MpvObserved::Duration, mpvprop::kDuration, MPV_FORMAT_DOUBLE},
    {MpvObserved::Buffer, mpvprop::kDemuxerCacheTime, MPV_FORMAT_DOUBLE},
    {MpvObserved::Pause, mpvprop::kPause, MPV_FORMAT_FLAG},
    {MpvObserved::PausedForCache, mpvprop::kPausedForCache, MPV_FORMAT_FLAG},
    {MpvObserved::Volume, mpvprop::kVolume, MPV_FORMAT_DOUBLE},
    {MpvObserved::TrackList, mpvprop::kTrackList, MPV_FORMAT_NODE},
    {MpvObserved::Aid, mpvprop::kAid, MPV_FORMAT_STRING},
    {MpvObserved::Sid, mpvprop::kSid, MPV_FORMAT_STRING},
    {MpvObserved::SubText, mpvprop::kSubText, MPV_FORMAT_STRING},
    {MpvObserved::VideoWidth, mpvprop::kVideoWidth, MPV_FORMAT_INT64},
    {MpvObserved::VideoHeight, mpvprop::kVideoHeight, MPV_FORMAT_INT64},
    {MpvObserved::HwdecCurrent, mpvprop::kHwdecCurrent, MPV_FORMAT_STRING},
};
