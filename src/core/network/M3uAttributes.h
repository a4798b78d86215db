#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The attributes an #EXTINF line (or the #EXTM3U header) is read for.
struct M3uAttributes {
    // Kept small: a playlist line is read into one of these per entry, hundreds of thousands of
    // times, and its size is what clearing it costs.
    struct Attribute {
        const char* data = nullptr;
        qint32 size = 0;
        bool found = false;

        [[nodiscard]] QByteArrayView value() const { return QByteArrayView(data, size); }
        void set(QByteArrayView v) {
            data = v.data();
            size = qint32(v.size());
        }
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
    // The same catch-up facts under the names other playlist writers use: catchup-type for
    // catchup, timeshift and tvg-rec (days) for catchup-days.
    Attribute catchupType;
    Attribute timeshift;
    Attribute tvgRec;
    // A second guide attribute on the same line (url-tvg next to x-tvg-url): both are read.
    Attribute guideUrlOther;

    // The line ended inside a double-quoted value: a value broken over two lines, which the
    // reader joins with the next line.
    bool unclosed = false;

    // Finds the first `name="…"` of each known attribute of a line, each on its own: the first
    // occurrence of an attribute wins even when it sits inside another attribute's value. An
    // opening without a closing quote matches nothing, and then no later occurrence can match
    // either, since its closing quote would have to come later still. Returns where the title
    // starts: after the first comma outside double quotes, since attribute values ("The Good, the
    // Bad and the Ugly", "Action, Adventure", data: logos) hold commas of their own; a line whose
    // quotes never close falls back to its first comma. -1 when there is no comma.
    // Lines written otherwise (single-quoted or unquoted values, blanks around "=") are read by
    // a general, slower walk of their attributes, with the same outcome for the usual form.
    qsizetype scan(QByteArrayView line);

    // scan(), and when a double-quoted value does not close on the line, the line goes on with
    // the next one or two (from `rest`, up to `end`, lines ending in `lineBreak`) where that
    // closes it: `line` then covers them and `rest` moves past them. A quote that no following
    // line closes simply never closes, and nothing moves.
    qsizetype scanJoined(QByteArrayView& line, const char*& rest, const char* end, char lineBreak);

private:
    qsizetype scanGeneral(QByteArrayView line);
};
