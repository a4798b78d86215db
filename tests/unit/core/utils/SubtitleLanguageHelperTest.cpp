/*
 * Covers how a stored subtitle preference becomes a list of language aliases, a comma-separated
 * language string and finally one track out of a list. The language table is checked first, since
 * the aliases come from its entries. Matching then tries those aliases on the tracks' languages
 * and titles, with separate handling for off and auto. An absent preference and an empty one are
 * different inputs here, and the two are not treated alike everywhere.
 */
#include "core/utils/SubtitleLanguageHelper.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The matcher reads tracks only through the getters it is given, so this small type is enough. An
// absent language and an empty one can both be expressed.
struct Track {
    QString id;
    std::optional<QString> language;
    QString title;
};

// Reduces the match to its id, or to nothing when no track fits, so that the table can compare
// plain values.
std::optional<QString> pick(const QList<Track>& tracks, const std::optional<QString>& preferred) {
    const auto t = SubtitleLanguageHelper::findMatchingTrack(
        tracks, preferred, [](const Track& t) { return t.id; },
        [](const Track& t) { return t.language; }, [](const Track& t) { return t.title; });
    return t ? std::optional<QString>(t->id) : std::nullopt;
}

// These are all the aliases of the English entry; a missing or blank preference gets a shorter
// list with only the first three.
const QStringList kEnglish{"en", "eng", "english", "anglais", "ingles"};

} // namespace

TEST(SubtitleLanguageHelper, TableKeepsItsOrderAndTitles) {
    const auto& table = SubtitleLanguageHelper::languages();
    // The size is asserted first because the fixed indexes below would otherwise read past the end
    // of a shorter table. Adding or moving an entry shifts those indexes.
    ASSERT_EQ(table.size(), 34);
    EXPECT_EQ(table.first().title, "Off");
    EXPECT_EQ(table.last().title, "Auto (Track 1)");
    EXPECT_EQ(table[10].title, QString::fromUtf8("Persian / Farsi (فارسی)"));
    EXPECT_EQ(table[10].subtitle, "Automatically select Persian/Farsi subtitles when available");
    EXPECT_EQ(table[23].aliases.size(), 9);
}

TEST(SubtitleLanguageHelper, Aliases) {
    // Lookup ignores letter case and surrounding spaces. Whole titles must be compared before
    // short codes: "French" contains "en" and "Portuguese" contains "es", so a plain substring
    // search could pick the wrong language. An unknown name becomes its own single alias in lower
    // case.
    const struct {
        std::optional<QString> text;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("English"), kEnglish},
        {QStringLiteral(" EN "), kEnglish},
        {QStringLiteral("eng"), kEnglish},
        // Stored titles select their own entry even when they contain an earlier code.
        {QString::fromUtf8("French (Français)"),
         {"fr", "fra", "fre", "french", "francais", QString::fromUtf8("français")}},
        {QString::fromUtf8("Portuguese (Português)"),
         {"pt", "por", "portuguese", "portugues", QString::fromUtf8("português"), "brazilian"}},
        {QStringLiteral("Indonesian (Bahasa Indonesia)"),
         {"id", "ind", "indonesian", "bahasa indonesia", "indo"}},
        {QStringLiteral("spanish"),
         {"es", "spa", "spanish", "espanol", QString::fromUtf8("español"), "castellano"}},
        {QStringLiteral("Klingon"), {"klingon"}},
        {QString(), {"en", "eng", "english"}},
        {std::nullopt, {"en", "eng", "english"}},
        {QStringLiteral("   "), {"en", "eng", "english"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubtitleLanguageHelper::getAliases(c.text), c.expected)
            << c.text.value_or("<absent>").toStdString();
    }
}

TEST(SubtitleLanguageHelper, OffAutoAndSlang) {
    EXPECT_TRUE(SubtitleLanguageHelper::isOff(QStringLiteral("Disabled")));
    EXPECT_TRUE(SubtitleLanguageHelper::isOff(QStringLiteral(" None ")));
    EXPECT_FALSE(SubtitleLanguageHelper::isOff(std::nullopt));
    // Only an absent preference counts as auto; a null QString is still a present value and does
    // not.
    EXPECT_TRUE(SubtitleLanguageHelper::isAuto(std::nullopt));
    EXPECT_FALSE(SubtitleLanguageHelper::isAuto(QString()));
    EXPECT_TRUE(SubtitleLanguageHelper::isAuto(QStringLiteral("Auto (Track 1)")));
    // Off yields an empty string, while a language yields its aliases joined by commas in table
    // order.
    EXPECT_EQ(SubtitleLanguageHelper::getSlangValue(QStringLiteral("Off")), "");
    EXPECT_EQ(SubtitleLanguageHelper::getSlangValue(QStringLiteral("German (Deutsch)")),
              "de,ger,deu,german,deutsch");
}

TEST(SubtitleLanguageHelper, MatchingTrack) {
    // An exact language wins over a partial one, and titles help only through longer aliases, so
    // the title "fr" is passed over for "Français". A named language that matches nothing ends
    // there, but auto and an absent preference go on to the first track whose id does not mean
    // off. Off itself goes by the id: a track whose language is "off" is not chosen, the one with
    // id "No" is.
    const struct {
        const char* what;
        std::optional<QString> preferred;
        QList<Track> tracks;
        std::optional<QString> expected;
    } cases[] = {
        {"exact language beats a partial one listed first",
         QStringLiteral("English"),
         {{"1", QStringLiteral("en-GB"), ""}, {"2", QStringLiteral("ENG"), ""}},
         QStringLiteral("2")},
        {"partial language, empty languages skipped",
         QStringLiteral("English"),
         {{"1", QStringLiteral("fre"), ""},
          {"2", QStringLiteral("eng-US"), ""},
          {"3", QStringLiteral(""), ""}},
         QStringLiteral("2")},
        {"title with a long alias; short aliases ignored in titles",
         QString::fromUtf8("French (Français)"),
         {{"1", std::nullopt, "English SDH"},
          {"2", std::nullopt, "fr"},
          {"3", std::nullopt, QString::fromUtf8("Français")}},
         QStringLiteral("3")},
        {"auto takes the first real track",
         QStringLiteral("Auto (Track 1)"),
         {{"no", std::nullopt, ""}, {"3", std::nullopt, ""}, {"4", std::nullopt, ""}},
         QStringLiteral("3")},
        {"absent preference counts as auto after English found nothing",
         std::nullopt,
         {{"OFF", std::nullopt, ""}, {"5", QStringLiteral("deu"), ""}},
         QStringLiteral("5")},
        {"a named language without a match gives none",
         QStringLiteral("German (Deutsch)"),
         {{"1", QStringLiteral("eng"), ""}},
         std::nullopt},
        {"off without an off track gives none",
         QStringLiteral("Off"),
         {{"1", std::nullopt, ""}, {"2", std::nullopt, ""}},
         std::nullopt},
        {"off picks the engine's no track",
         QStringLiteral("Off"),
         {{"1", QStringLiteral("off"), ""}, {"No", std::nullopt, ""}},
         QStringLiteral("No")},
        {"empty list", QStringLiteral("Auto (Track 1)"), {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pick(c.tracks, c.preferred), c.expected) << c.what;
    }
}
