#pragma once

#include "core/utils/Record.h"
#include "features/guide/GuideCell.h"

#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the guide's view draws, worked out from the grid's state: the cells of one row inside the
// time axis, the half-hour marks and the focused programme's details. Pure: the screen hands in
// what it knows, so each rule is read (and tested) in one place.
class GuidePresentation {
public:
    // The time axis on screen and the clock it is read against.
    struct Axis {
        qint64 from = 0;
        qint64 to = 0;
        qint64 now = 0;
        QTimeZone zone = QTimeZone::systemTimeZone();
    };

    // "HH:mm" of an instant in the guide's zone.
    [[nodiscard]] static QString clockText(qint64 time, const QTimeZone& zone);

    // The cells of a row that meet the axis, as the view's cell maps (left and width as fractions
    // of the axis, title, start time, gap, focused, on air, past). `focusTime`: the instant the
    // focus stands at when this row holds it.
    [[nodiscard]] static QVariantList cells(const QList<GuideCell>& cells,
                                            const RecordList& programmes, const Axis& axis,
                                            std::optional<qint64> focusTime);
    [[nodiscard]] static QVariantList axisMarks(const Axis& axis);
    // The focused programme's details (title, channel with its number, time range, progress if on
    // air, description, episode and genre, catch-up and reminder marks); a gap reads as "No
    // information" over the gap's span.
    [[nodiscard]] static QVariantMap details(const Record& channel, int number,
                                             const Record& programme, const GuideCell& cell,
                                             const Axis& axis, bool reminder);
};
