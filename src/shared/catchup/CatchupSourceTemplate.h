#pragma once

#include "core/utils/Record.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The catch-up rules an M3U entry can carry: `catchup` (the kind), `catchup-days` and
// `catchup-source` (an address template). A channel with them gets its archive address from the
// template (its days are ChannelArchive's); a channel without keeps the Xtream Codes and query
// rules.
//
// Placeholders (start and end of the programme, now, all as seconds since the epoch unless said):
//   {utc} {start} ${start} {utcstart}      start
//   {utcend} {end} ${end}                  end
//   {lutc} {now} ${now} {timestamp} ${timestamp}   now
//   {duration} ${duration}                 length in seconds; {duration:60} divides (minutes)
//   {offset} ${offset}                     seconds from the start until now
//   {Y} {m} {d} {H} {M} {S}                the start's UTC date and time, two digits (four for Y)
//   {utc:Y-m-d H:M:S} {start:...} {end:...} {utcend:...} ${start:...} ${end:...}
//                                          that instant in UTC with the letters replaced
class CatchupSourceTemplate {
public:
    // The kind and the template of a channel record ("catchup", "catchup_source",
    // "catchup_days"); nothing when the channel carries no catch-up rule of its own.
    [[nodiscard]] static std::optional<CatchupSourceTemplate> of(const Record& channel);

    // The archive address for a programme from `start` to `end`, watched at `now`; an empty text
    // when the kind needs something the live address does not have.
    [[nodiscard]] QString address(const QString& liveUrl, const QDateTime& start,
                                  const QDateTime& end, const QDateTime& now) const;

    // Replaces the placeholders of `text`.
    [[nodiscard]] static QString expand(const QString& text, const QDateTime& start,
                                        const QDateTime& end, const QDateTime& now);

    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] QString source() const { return m_source; }

private:
    CatchupSourceTemplate(QString kind, QString source)
        : m_kind(std::move(kind)), m_source(std::move(source)) {}

    QString m_kind;
    QString m_source;
};
