/*
 * Builds the arguments the player is opened with for an archived programme, and names the address
 * layout for the log. Neither method keeps state or works out the address; the caller passes it
 * in.
 */
#include "features/live_tv/catchup/CatchupReplay.h"

#include "features/live_tv/catchup/CatchupSourceTemplate.h"
#include "features/live_tv/catchup/CatchupTexts.h"

Record CatchupReplay::playerArguments(const Record& channel, const Record& programme,
                                      const QString& address) {
    // The archive address goes in as "stream_url", while the channel's own address is kept apart
    // as "live_stream_url". The user agent, referrer and origin are copied from the channel
    // record.
    return Record{
        {QStringLiteral("name"),
         record::textOf(channel, QStringLiteral("name"), catchuptexts::kLiveChannel) +
             QStringLiteral(": ") +
             record::textOf(programme, QStringLiteral("title"), catchuptexts::kArchivedBroadcast)},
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
    // A channel with its own template is reported as such whatever its address looks like; only
    // the others are told apart by "/timeshift/" in the address.
    if (CatchupSourceTemplate::of(channel)) {
        return QLatin1String("channel template");
    }
    return address.contains(QLatin1String("/timeshift/")) ? QLatin1String("timeshift")
                                                          : QLatin1String("query");
}
