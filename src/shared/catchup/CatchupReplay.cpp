/*
 * Turns a channel, a programme and a ready archive address into the record the player is opened
 * with, and names the address's layout for the log. It makes no address itself, and both methods
 * work from their arguments alone.
 */
#include "shared/catchup/CatchupReplay.h"

#include "shared/catchup/CatchupSourceTemplate.h"

namespace {

// What the player shows for a replay whose channel or programme has no name.
const QString kReplayChannelName = QStringLiteral("Live Channel");
const QString kReplayProgrammeName = QStringLiteral("Archived Broadcast");

} // namespace

Record CatchupReplay::playerArguments(const Record& channel, const Record& programme,
                                      const QString& address) {
    // The archive address takes the stream_url key, which holds the live address in the channel
    // record; the live one moves to live_stream_url.
    return Record{
        {QStringLiteral("name"),
         record::textOf(channel, QStringLiteral("name"), kReplayChannelName) +
             QStringLiteral(": ") +
             record::textOf(programme, QStringLiteral("title"), kReplayProgrammeName)},
        {QStringLiteral("stream_url"), address},
        {QStringLiteral("live_stream_url"), channel.value(QStringLiteral("stream_url"))},
        {QStringLiteral("logo_url"), channel.value(QStringLiteral("logo_url"))},
        {QStringLiteral("stream_type"), QStringLiteral("catchup")},
        {QStringLiteral("id"), channel.value(QStringLiteral("id"))},
        {QStringLiteral("http_user_agent"), channel.value(QStringLiteral("http_user_agent"))},
        {QStringLiteral("http_referrer"), channel.value(QStringLiteral("http_referrer"))},
        {QStringLiteral("http_origin"), channel.value(QStringLiteral("http_origin"))},
    };
}

QLatin1String CatchupReplay::layoutOf(const Record& channel, const QString& address) {
    // The channel is judged before the address: one with a catch-up kind or source is reported as
    // a template even when its address contains "/timeshift/", which the "xc" kind can produce.
    if (CatchupSourceTemplate::of(channel)) {
        return QLatin1String("channel template");
    }
    return address.contains(QLatin1String("/timeshift/")) ? QLatin1String("timeshift")
                                                          : QLatin1String("query");
}
