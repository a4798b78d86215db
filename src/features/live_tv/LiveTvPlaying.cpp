/*
 * Answers questions about the playing channel by reading the notifier's state on each call, and
 * stores only the address last handed to the player. Starting a channel goes through both halves
 * in order: the notifier takes it first, then a non-empty address is announced and opened.
 * Channels are compared by their id text, so a record whose other fields have changed still counts
 * as the same channel.
 */
#include "features/live_tv/LiveTvPlaying.h"

#include "core/network/StreamHeaders.h"
#include "core/ui/TvPlaybackController.h"
#include "core/utils/LogCategories.h"
#include "features/live_tv/LiveTvNotifier.h"
#include "features/live_tv/LiveTvTexts.h"

#include <QDebug>

namespace {

const QString kPlayingName = QStringLiteral("name");
const QString kPlayingUrl = QStringLiteral("stream_url");

QString playingIdOf(const Record& channel) {
    return record::textOf(channel, QStringLiteral("id"));
}

} // namespace

LiveTvPlaying::LiveTvPlaying(LiveTvNotifier& liveTv, TvPlaybackController& playback,
                             QObject* parent)
    : QObject(parent), m_liveTv(liveTv), m_playback(playback) {}

bool LiveTvPlaying::has() const {
    return m_liveTv.state().playingChannel.has_value();
}

Record LiveTvPlaying::channel() const {
    return m_liveTv.state().playingChannel.value_or(Record());
}

QString LiveTvPlaying::id() const {
    const auto& playing = m_liveTv.state().playingChannel;
    return playing ? playingIdOf(*playing) : QString();
}

// Without has(), a channel with an empty id would match the empty id returned when nothing plays.
bool LiveTvPlaying::is(const Record& channel) const {
    return has() && id() == playingIdOf(channel);
}

QString LiveTvPlaying::name() const {
    return record::nonBlankTextOf(channel(), kPlayingName, livetvtexts::kUnknownChannel);
}

QString LiveTvPlaying::fullscreenName() const {
    return record::nonBlankTextOf(channel(), kPlayingName, livetvtexts::kLiveStream);
}

QString LiveTvPlaying::group() const {
    return record::nonBlankTextOf(channel(), QStringLiteral("group_title"),
                                  livetvtexts::kGeneral);
}

QString LiveTvPlaying::logo() const {
    return record::logoOf(channel());
}

bool LiveTvPlaying::isFavorite() const {
    return record::flagOf(channel(), QStringLiteral("is_favorite"));
}

int LiveTvPlaying::indexIn(const RecordList& list) const {
    if (!has()) {
        return -1;
    }
    const QString playing = id();
    for (int i = 0; i < list.size(); ++i) {
        if (playingIdOf(list.at(i)) == playing) {
            return i;
        }
    }
    return -1;
}

// The id alone is no proof, because a channel without an address can be the playing one over the
// previous stream. The address alone is none either, because m_streamUrl keeps its value when the
// player is gone.
bool LiveTvPlaying::isOpen(const Record& channel) const {
    return is(channel) && m_streamUrl &&
           *m_streamUrl == channel.value(kPlayingUrl).toString().trimmed() &&
           m_playback.player() != nullptr;
}

void LiveTvPlaying::start(const Record& channel) {
    qCInfo(lcLiveTv).noquote() << "[LiveTv] playing" << record::textOf(channel, kPlayingName);
    m_liveTv.playChannel(channel);
    const QString url = channel.value(kPlayingUrl).toString().trimmed();
    // The notifier already has the channel at this point, so only the stream half is skipped.
    if (url.isEmpty()) {
        return;
    }
    // Stored trimmed because isOpen() compares it with a trimmed address, and before the signal so
    // that a slot reading streamUrl() gets the new one.
    m_streamUrl = url;
    emit streamUrlChanged();
    m_playback.setNowPlaying(channel.value(kPlayingName).toString(),
                             channel.value(QStringLiteral("logo_url")).toString(), true);
    // Some providers serve a channel only to the User-Agent or Referer its playlist names.
    m_playback.open(url, StreamHeaders::of(channel));
}
