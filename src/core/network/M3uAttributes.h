#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The attributes an #EXTINF line (or the #EXTM3U header) is read for.
struct M3uAttributes {
    struct Attribute {
        QByteArrayView value;
        bool found = false;
    };

    Attribute name;
    Attribute group;
    Attribute logo;
    Attribute tvgId;
    Attribute userAgent;
    Attribute referrer;
    Attribute origin;
    Attribute tvgShift;
    Attribute catchup;
    Attribute catchupDays;
    Attribute catchupSource;
    Attribute guideUrl;

    // Finds the first `name="…"` of each known attribute of a line, each on its own: the first
    // occurrence of an attribute wins even when it sits inside another attribute's value. An
    // opening without a closing quote matches nothing, and then no later occurrence can match
    // either, since its closing quote would have to come later still. Returns where the title
    // starts: after the first comma outside double quotes, since attribute values ("The Good, the
    // Bad and the Ugly", "Action, Adventure", data: logos) hold commas of their own; a line whose
    // quotes never close falls back to its first comma. -1 when there is no comma.
    qsizetype scan(QByteArrayView line);
};
