/*
 * Checks how a stored subtitle preference, a display name such as "German (Deutsch)", becomes a
 * selection for the engine. Each row builds a track list from maps shaped like the engine's own,
 * adds the current selection, and compares the choice. A choice is a track id as text, "no" to
 * turn subtitles off, or nothing to leave the selection alone.
 */
#include "core/player/MpvSubtitlePreference.h"

#include "core/player/MpvProperties.h"
#include "core/player/MpvTrackList.h"

#include <gtest/gtest.h>

namespace {

// A null lang or title leaves the key out altogether, so a track can lack the field rather than
// carry an empty one.
QVariantMap subtitle(qint64 id, const char* lang, const char* title, bool selected = false) {
    QVariantMap t{{QStringLiteral("type"), QStringLiteral("sub")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("selected"), selected}};
    if (lang) {
        t.insert(QStringLiteral("lang"), QString::fromLatin1(lang));
    }
    if (title) {
        t.insert(QStringLiteral("title"), QString::fromLatin1(title));
    }
    return t;
}

// The sid is the selection as the engine words it: a track id, "auto" or "no".
MpvTrackList tracksOf(const QVariantList& subs, const char* sid) {
    MpvTrackList list;
    list.setEngineList(subs);
    list.setSelection(mpvprop::kTrackSub, QString::fromLatin1(sid));
    return list;
}

// What the preference asks of an item's subtitles: nothing when the engine already shows that
// one, so a reapplied preference never fights the engine's own selection.
TEST(MpvSubtitlePreference, ThePreferencePicksItsTrackOrLeavesTheSelection) {
    const QVariantList offered{subtitle(1, "eng", "English"), subtitle(2, nullptr, "Deutsch"),
                               subtitle(3, "fre", nullptr)};
    // A changed copy: track 1 is marked as selected here, while the offered list stays without a
    // selected track.
    QVariantList englishShown = offered;
    englishShown[0] = subtitle(1, "eng", "English", true);
    const struct {
        const char* name;
        const char* preference;
        QVariantList subs;
        const char* sid;
        std::optional<QString> choice;
    } table[] = {
        {"by language", "French (Français)", offered, "auto", QStringLiteral("3")},
        {"by title when no language says it", "German (Deutsch)", offered, "auto",
         QStringLiteral("2")},
        {"already shown", "English", englishShown, "1", std::nullopt},
        {"no track in that language", "Italian (Italiano)", offered, "auto", std::nullopt},
        {"off", "Off", offered, "1", QStringLiteral("no")},
        {"off and already off", "Off", offered, "no", std::nullopt},
        {"no subtitles at all", "English", {}, "auto", std::nullopt},
    };
    // For example, "German (Deutsch)" finds no German language code, but the title of track 2 is
    // "Deutsch", so the choice is "2". "Off" gives "no" while track 1 is selected, and nothing
    // once the selection is already "no".
    for (const auto& row : table) {
        EXPECT_EQ(MpvSubtitlePreference::choiceFor(QString::fromUtf8(row.preference),
                                                   tracksOf(row.subs, row.sid)),
                  row.choice)
            << row.name;
    }
}

} // namespace
