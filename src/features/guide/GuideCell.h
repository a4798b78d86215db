#pragma once

#include <QtGlobal>

// One cell of a guide row: a programme's drawn span, or a gap the guide says nothing about.
// Instants are seconds since the epoch.
struct GuideCell {
    qint64 start = 0;
    qint64 stop = 0;
    // The programme's index in the row's list, or -1 for a gap ("No information").
    int programme = -1;

    [[nodiscard]] bool isGap() const { return programme < 0; }
    [[nodiscard]] bool contains(qint64 time) const { return start <= time && time < stop; }
    friend bool operator==(const GuideCell&, const GuideCell&) = default;
};
