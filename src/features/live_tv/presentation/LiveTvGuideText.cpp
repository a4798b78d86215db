/*
 * Builds the guide texts of the Live TV page from the order of the list alone: entry 0 counts as
 * the programme on air, whatever its times say. EpgFormat::normalizeProgram gives each entry one
 * shape before its fields are read. Nothing is kept between calls.
 */
#include "features/live_tv/presentation/LiveTvGuideText.h"

#include "core/utils/EpgFormat.h"

namespace {
const QString kTitle = QStringLiteral("title");
const QString kStart = QStringLiteral("start");
const QString kEnd = QStringLiteral("end");
const QString kDescription = QStringLiteral("description");
} // namespace

namespace LiveTvGuideText {

QVariantMap nowCard(const RecordList& entries, const QDateTime& now) {
    if (entries.isEmpty()) {
        return {};
    }
    const QVariantMap entry = EpgFormat::normalizeProgram(entries.first());
    const QString title = record::textOf(entry, kTitle);
    return {
        {QStringLiteral("timeRange"),
         EpgFormat::timeRange(record::textOf(entry, kStart), record::textOf(entry, kEnd))},
        {kTitle, title.isEmpty() ? QStringLiteral("Live Broadcast") : title},
        {kDescription, record::textOf(entry, kDescription)},
        {QStringLiteral("progress"), EpgFormat::progress(entry, now)},
    };
}

QVariantList upcomingCards(const RecordList& entries, int count) {
    QVariantList out;
    // Starts at 1 because entry 0 belongs to nowCard(). Three entries with a count of 5 give two
    // cards, and a count of zero gives none.
    for (int i = 1; i < entries.size() && out.size() < count; ++i) {
        const QVariantMap entry = EpgFormat::normalizeProgram(entries.at(i));
        const QString range =
            EpgFormat::timeRange(record::textOf(entry, kStart), record::textOf(entry, kEnd));
        const QString title = record::textOf(entry, kTitle);
        // section() keeps the text before the first " - ", so "20:00 - 21:00" becomes "20:00" and
        // a text without that separator stays whole.
        out.append(QVariantMap{
            {kStart, range.section(QStringLiteral(" - "), 0, 0)},
            {kTitle, title.isEmpty() ? QStringLiteral("Program") : title},
        });
    }
    return out;
}

QString overlayNowTitle(const RecordList& entries) {
    if (entries.isEmpty()) {
        return {};
    }
    const QString title = record::textOf(EpgFormat::normalizeProgram(entries.first()), kTitle);
    return title.isEmpty() ? QString() : QStringLiteral("Now: ") + title;
}

} // namespace LiveTvGuideText
