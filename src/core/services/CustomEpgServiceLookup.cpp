/*
 * Answers what the installed guide holds for a channel. Both programme queries take a shared copy
 * of the guide, find the channel's list of entry indices through `_findChannelList`, and turn the
 * chosen entries into records moved by one shift in seconds. That shift joins the service-wide
 * hour offset with the channel's own, and time comparisons are made after applying it. The
 * remaining functions are the static text rules behind this, plus the XMLTV parse that picks a
 * title language.
 */
#include "core/services/CustomEpgService.h"

#include "core/services/XmltvScanner.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

// What the installed guide answers about a channel, and the rules that read channel fields and
// settings for it.

int CustomEpgService::mappedChannelCount() const {
    return int(m_guide->keyCount());
}

const std::vector<quint32>* CustomEpgService::_findChannelList(const EpgGuide& guide,
                                                               const Record& channel) {
    const QString name = record::textOf(channel, QStringLiteral("name"));
    QString id;
    // `tvg_id` is read only when `epg_channel_id` is null; an `epg_channel_id` that the guide does
    // not know falls through to the name instead.
    if (!record::isNull(channel.value(QStringLiteral("epg_channel_id")))) {
        id = record::textOf(channel, QStringLiteral("epg_channel_id"));
    } else {
        id = record::textOf(channel, QStringLiteral("tvg_id"));
    }

    // An id or name that normalises to nothing (only symbols) names no channel at all.
    const std::vector<quint32>* list = nullptr;
    if (const QString key = normalizeName(id); !key.isEmpty()) {
        list = guide.find(key);
    }
    // The name is tried only when the id found no list, so an id match always wins.
    if (const QString key = normalizeName(name); !list && !key.isEmpty()) {
        list = guide.find(key);
        // Containment is tried only between keys of at least four characters, since shorter ones
        // would sit inside many unrelated names. The key "news" matches "worldnews", and the first
        // hit in the order of `keys()` wins, not the closest.
        if (!list && key.size() >= 4) {
            const QStringList& keys = guide.keys();
            for (qsizetype k = 0; k < keys.size(); ++k) {
                const QString& candidate = keys[k];
                if (candidate.size() >= 4 && (candidate.contains(key) || key.contains(candidate))) {
                    list = &guide.listAt(k);
                    break;
                }
            }
        }
    }
    return list;
}

std::optional<RecordList> CustomEpgService::getEpgForChannelBetween(const Record& channel,
                                                                    qint64 fromSecs,
                                                                    qint64 toSecs) const {
    // `_findChannelList` returns a pointer into the guide, so this copy keeps the list alive even
    // if `m_guide` is replaced meanwhile.
    const std::shared_ptr<const EpgGuide> guide = m_guide;
    if (guide->isEmpty()) {
        return std::nullopt;
    }
    const std::vector<quint32>* list = _findChannelList(*guide, channel);
    if (!list || list->empty()) {
        return std::nullopt;
    }
    const qint64 shift = _shiftSecondsFor(channel);
    std::vector<quint32> chosen;
    for (const quint32 i : *list) {
        const EpgEntry& e = guide->entry(i);
        // The range is half-open: a programme ending exactly at `fromSecs` or starting exactly at
        // `toSecs` is left out. With a shift of 3600, an entry from 1000 to 2000 is compared as
        // 4600 to 5600.
        if (e.start + shift < toSecs && e.stop + shift > fromSecs) {
            chosen.push_back(i);
        }
    }
    // Unshifted starts are enough here, because one shift applies to the whole list and cannot
    // change its order.
    std::stable_sort(chosen.begin(), chosen.end(), [&guide](quint32 a, quint32 b) {
        return guide->entry(a).start < guide->entry(b).start;
    });
    RecordList out;
    out.reserve(qsizetype(chosen.size()));
    for (const quint32 i : chosen) {
        out.append(guide->program(i).toMap(shift));
    }
    // A known channel with nothing in the range gives an empty list, not nullopt.
    return out;
}

std::optional<RecordList> CustomEpgService::getEpgForChannel(const Record& channel) const {
    const std::shared_ptr<const EpgGuide> guide = m_guide;
    if (guide->isEmpty()) {
        return std::nullopt;
    }
    const std::vector<quint32>* list = _findChannelList(*guide, channel);
    if (!list || list->empty()) {
        return std::nullopt;
    }

    std::vector<quint32> sorted(*list);
    std::stable_sort(sorted.begin(), sorted.end(), [&guide](quint32 a, quint32 b) {
        return guide->entry(a).start < guide->entry(b).start;
    });
    const qint64 shift = _shiftSecondsFor(channel);
    // A programme that ended ten minutes ago is still listed, while one that ended twenty minutes
    // ago is dropped.
    const qint64 recent = m_now() - kRecentSeconds;
    std::vector<quint32> chosen;
    for (const quint32 i : sorted) {
        if (guide->entry(i).stop + shift > recent) {
            chosen.push_back(i);
        }
    }
    // When everything listed has already ended, the whole sorted list is used, so the answer is
    // its earliest entries rather than nothing.
    if (chosen.empty()) {
        chosen = std::move(sorted);
    }
    RecordList out;
    for (size_t i = 0; i < chosen.size() && i < size_t(kMaxEntries); ++i) {
        out.append(guide->program(chosen[i]).toMap(shift));
    }
    return out;
}

qint64 CustomEpgService::channelShiftSeconds(const Record& channel) {
    bool ok = false;
    const double hours =
        record::textOf(channel, QStringLiteral("tvg_shift")).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(hours) || std::abs(hours) > 24) {
        return 0;
    }
    return std::llround(hours * 3600);
}

qint64 CustomEpgService::_shiftSecondsFor(const Record& channel) const {
    return qint64(m_timeOffsetHours) * 3600 + channelShiftSeconds(channel);
}

QString CustomEpgService::normalizeName(const QString& text) {
    return XmltvScanner::normalizeName(text);
}

int CustomEpgService::parseOffsetHours(const QString& text) {
    // The first signed whole number in the text: "+2 Hours" -> 2, "0 Hours (UTC)" -> 0.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype digits = i;
        if (text[i] == u'+' || text[i] == u'-') {
            ++digits;
        }
        // A sign counts only when a digit follows directly, so "+ 2" skips the plus and reads 2.
        if (digits >= text.size() || !(text[digits] >= u'0' && text[digits] <= u'9')) {
            continue;
        }
        qsizetype end = digits;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
            ++end;
        }
        bool ok = false;
        // The slice starts at the sign and stops at the first non-digit: "UTC-03:30" gives -3. A
        // number too large for an int gives 0.
        const int value = QStringView(text).sliced(i, end - i).toInt(&ok);
        return ok ? value : 0;
    }
    return 0;
}

EpgGuide CustomEpgService::parseXmltvFast(QByteArrayView utf8) {
    // Titles are chosen in the interface's language where a guide offers several; a process
    // without a language of its own (the "C" locale) reads English ones.
    QString language = QLocale().name().section(u'_', 0, 0);
    if (language.isEmpty() || language == QLatin1String("C")) {
        language = QStringLiteral("en");
    }
    return XmltvScanner::scan(utf8, 2, language.toLatin1());
}
