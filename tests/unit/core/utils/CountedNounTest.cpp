/*
 * Checks from one table that countedNoun puts the number before the right form of the noun.
 */
#include "core/utils/CountedNoun.h"

#include <gtest/gtest.h>

TEST(CountedNoun, TheNounAgreesWithTheNumber) {
    struct Case {
        qint64 count;
        const char* singular;
        const char* plural;
        const char* expected;
    };
    // An empty plural stands for the singular with "s" added. The sign does not matter, so -1
    // takes the singular, while 21 is plural despite its last digit.
    const Case cases[] = {
        {1, "channel", "", "1 channel"},
        {2, "channel", "", "2 channels"},
        {0, "channel", "", "0 channels"},
        {-1, "day", "", "-1 day"},
        {21, "program", "", "21 programs"},
        {1, "series", "series", "1 series"},
        {3, "series", "series", "3 series"},
        {2, "entry", "entries", "2 entries"},
        {1'000'000, "item", "", "1000000 items"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countedNoun(c.count, QString::fromUtf8(c.singular), QString::fromUtf8(c.plural)),
                  QString::fromUtf8(c.expected))
            << c.count << ' ' << c.singular;
    }
}
