/*
 * Checks that category names are flagged as adult by whole words in upper or lower case, and that
 * the QString and raw UTF-8 entry points agree.
 */
#include "core/utils/AdultCategoryRule.h"

#include <gtest/gtest.h>

TEST(AdultCategoryRule, MatchesTheWordsOnlyAsWholeWords) {
    const struct {
        const char* name;
        bool adult;
    } cases[] = {
        {"XXX", true},
        {"xxx Movies", true},
        {"VOD | XXX", true},
        {"Adult", true},
        {"ADULT CHANNELS", true},
        {"18+", true},
        {"Movies 18+ Only", true},
        {"[18+] Late Night", true},
        {"Porn", true},
        {"Essex News", false},
        {"Adultery Drama", false},
        {"Top 180+ Hits", false},
        {"Pornographic", false},
        {"Sports", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdultCategoryRule::isAdult(QString::fromUtf8(c.name)), c.adult) << c.name;
        const QByteArray utf8(c.name);
        // The length counts bytes, and utf8 has to outlive the call because constData() points
        // into it.
        EXPECT_EQ(AdultCategoryRule::isAdultUtf8(utf8.constData(), int(utf8.size())), c.adult)
            << c.name;
    }
}
