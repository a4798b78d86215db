/*
 * Turns guide entries and a time into the texts and maps the views show. GuideNowNext picks
 * entries by index, EpgFormat normalizes the picked ones, and defaults fill in for missing titles.
 * The functions keep no state, and the "Next: " line is built from the first upcoming card, so the
 * two agree.
 */
#include "features/live_tv/LiveTvGuideText.h"

#include "core/utils/EpgFormat.h"
#include "features/live_tv/GuideNowNext.h"

namespace {
const QString kTileTitle = QStringLiteral("title");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kDescription = QStringLiteral("description");
} // namespace

namespace LiveTvGuideText {

QVariantMap nowCard(const RecordList& entries, const QDateTime& now) {
    const int onAir = GuideNowNext::at(entries, now.toSecsSinceEpoch(), 0).onAir;
    // A negative index means nothing is on air; testing it first keeps entries.at() in range.
    if (onAir < 0) {
        return {};
    }
    const QVariantMap entry = EpgFormat::normalizeProgram(entries.at(onAir));
    const QString title = record::textOf(entry, kTileTitle);
    return {
        {QStringLiteral("timeRange"),
         EpgFormat::timeRange(record::textOf(entry, kStart), record::textOf(entry, kEnd))},
        {kTileTitle, title.isEmpty() ? QStringLiteral("Live Broadcast") : title},
        {kDescription, record::textOf(entry, kDescription)},
        {QStringLiteral("progress"), EpgFormat::progress(entry, now)},
    };
}

QVariantList upcomingCards(const RecordList& entries, const QDateTime& now, int count) {
    QVariantList out;
    for (const int i : GuideNowNext::at(entries, now.toSecsSinceEpoch(), count).upcoming) {
        const QVariantMap entry = EpgFormat::normalizeProgram(entries.at(i));
        // Only the part before the first " - " is kept: "21:00 - 22:00" gives "21:00". The card's
        // start is therefore display text, not the entry's own value.
        const QString range =
            EpgFormat::timeRange(record::textOf(entry, kStart), record::textOf(entry, kEnd));
        const QString title = record::textOf(entry, kTileTitle);
        out.append(QVariantMap{
            {kStart, range.section(QStringLiteral(" - "), 0, 0)},
            {kTileTitle, title.isEmpty() ? QStringLiteral("Program") : title},
        });
    }
    return out;
}

QString overlayNowTitle(const RecordList& entries, const QDateTime& now) {
    const int onAir = GuideNowNext::at(entries, now.toSecsSinceEpoch(), 0).onAir;
    if (onAir < 0) {
        return {};
    }
    const QString title =
        record::textOf(EpgFormat::normalizeProgram(entries.at(onAir)), kTileTitle);
    // No default here, unlike nowCard(): an untitled entry gives no line at all.
    return title.isEmpty() ? QString() : QStringLiteral("Now: ") + title;
}

QString overlayNextTitle(const RecordList& entries, const QDateTime& now) {
    const QVariantList next = upcomingCards(entries, now, 1);
    if (next.isEmpty()) {
        return {};
    }
    const QVariantMap card = next.first().toMap();
    const QString start = card.value(kStart).toString();
    // The card's title is already defaulted, so an entry with neither start nor title reads "Next:
    // Program", with no double space.
    return QStringLiteral("Next: ") + (start.isEmpty() ? QString() : start + QLatin1Char(' ')) +
           card.value(kTileTitle).toString();
}

} // namespace LiveTvGuideText
