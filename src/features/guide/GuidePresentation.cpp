/*
 * Turns cells, programme records and an axis into the maps the view draws. Positions are fractions
 * of GuideFocus::kAxisSeconds, so the axis handed in has to span that length. Instants are
 * compared as epoch seconds; the zone matters only for clock text and half-hour marks.
 */
#include "features/guide/GuidePresentation.h"

#include "features/guide/GuideDay.h"
#include "features/guide/GuideFocus.h"
#include "features/guide/GuideTexts.h"
#include "shared/catchup/ChannelArchive.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kPresentedStart = QStringLiteral("start_timestamp");
const QString kPresentedStop = QStringLiteral("stop_timestamp");

} // namespace

QString GuidePresentation::clockText(qint64 time, const QTimeZone& zone) {
    return QDateTime::fromSecsSinceEpoch(time, zone).toString(QStringLiteral("HH:mm"));
}

QVariantList GuidePresentation::cells(const QList<GuideCell>& cells,
                                      const RecordList& programmes, const Axis& axis,
                                      std::optional<qint64> focusTime) {
    QVariantList out;
    // Cells are in time order, so a binary search finds the first one that stops after the axis
    // begins; a cell ending exactly there is left out. The loop ends at the first cell starting at
    // or past the axis end.
    const auto first =
        std::upper_bound(cells.cbegin(), cells.cend(), axis.from,
                         [](qint64 t, const GuideCell& cell) { return t < cell.stop; });
    for (auto it = first; it != cells.cend() && it->start < axis.to; ++it) {
        // Drawn edges are cut to the axis, while the time text keeps the cell's own start. On an
        // axis from 20:00 to 22:00, a cell from 19:30 to 20:30 gets left 0 and width 1800 / 7200 =
        // 0.25.
        const qint64 from = std::max(it->start, axis.from);
        const qint64 to = std::min(it->stop, axis.to);
        const Record programme = it->isGap() ? Record{} : programmes.value(it->programme);
        out.append(QVariantMap{
            {QStringLiteral("left"), double(from - axis.from) / GuideFocus::kAxisSeconds},
            {QStringLiteral("width"), double(to - from) / GuideFocus::kAxisSeconds},
            {QStringLiteral("title"),
             it->isGap()
                 ? guidetexts::kNoInformation
                 : record::textOf(programme, QStringLiteral("title"), guidetexts::kUntitled)},
            {QStringLiteral("time"), it->isGap() ? QString() : clockText(it->start, axis.zone)},
            {QStringLiteral("gap"), it->isGap()},
            {QStringLiteral("focused"), focusTime.has_value() && it->contains(*focusTime)},
            {QStringLiteral("onAir"), it->contains(axis.now)},
            {QStringLiteral("past"), it->stop <= axis.now},
        });
    }
    return out;
}

QVariantList GuidePresentation::axisMarks(const Axis& axis) {
    QVariantList marks;
    // A two-hour axis starting on a half-hour has marks at 0, 0.25, 0.5 and 0.75; the one at its
    // end is excluded.
    for (const qint64 mark : GuideDay::halfHours(axis.from, axis.to, axis.zone)) {
        marks.append(QVariantMap{
            {QStringLiteral("position"), double(mark - axis.from) / GuideFocus::kAxisSeconds},
            {QStringLiteral("text"), clockText(mark, axis.zone)},
        });
    }
    return marks;
}

QVariantMap GuidePresentation::details(const Record& channel, int number,
                                       const Record& programme, const GuideCell& cell,
                                       const Axis& axis, bool reminder) {
    // The programme's own times win over the cell's; a gap has no record, so the cell's span is
    // shown.
    const qint64 start =
        programme.isEmpty() ? cell.start : programme.value(kPresentedStart).toLongLong();
    const qint64 stop =
        programme.isEmpty() ? cell.stop : programme.value(kPresentedStop).toLongLong();
    // Decides whether progress is a fraction or -1, the value for not on air. Thirty minutes into
    // a two-hour programme it is 1800 / 7200 = 0.25; a gap is never on air.
    const bool onAir = !programme.isEmpty() && start <= axis.now && axis.now < stop;
    QStringList extra;
    for (const QString& key : {QStringLiteral("episode"), QStringLiteral("genre")}) {
        const QString text = record::textOf(programme, key);
        if (!text.isEmpty()) {
            extra.append(text);
        }
    }
    return {
        {QStringLiteral("title"),
         programme.isEmpty()
             ? guidetexts::kNoInformation
             : record::textOf(programme, QStringLiteral("title"), guidetexts::kUntitled)},
        {QStringLiteral("channel"),
         QStringLiteral("%1  %2").arg(number).arg(
             record::textOf(channel, QStringLiteral("name"), guidetexts::kUnnamedChannel))},
        {QStringLiteral("time"),
         clockText(start, axis.zone) + QStringLiteral(" – ") + clockText(stop, axis.zone)},
        {QStringLiteral("progress"),
         onAir ? double(axis.now - start) / double(std::max<qint64>(1, stop - start)) : -1.0},
        {QStringLiteral("description"), record::textOf(programme, QStringLiteral("description"))},
        {QStringLiteral("extra"), extra.join(QStringLiteral(" · "))},
        {QStringLiteral("catchup"), ChannelArchive::of(channel).has_value()},
        {QStringLiteral("reminder"), reminder},
    };
}
