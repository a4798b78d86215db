/*
 * Covers the stored form of the PIN and how checking falls back on a default. The first two tests
 * use the hash, match and format functions alone; the last goes through ParentalControl and a
 * store, setting a PIN, checking it and resetting it.
 */
#include "core/services/ParentalPin.h"
#include "core/database/SettingKeys.h"
#include "core/services/ParentalControl.h"
#include "unit/core/database/StoreTestSupport.h"

#include <gtest/gtest.h>

TEST(ParentalPin, StoredHashMatchesOnlyItsPinAndNeverHoldsTheDigits) {
    const QString stored = ParentalPin::hash(QStringLiteral("4821"));
    // The stored text must not give the digits away, so a plain search for them has to fail.
    EXPECT_FALSE(stored.contains(QStringLiteral("4821")));
    EXPECT_TRUE(ParentalPin::matches(QStringLiteral("4821"), stored));
    EXPECT_FALSE(ParentalPin::matches(QStringLiteral("4822"), stored));
    // A fresh salt each time: equal PINs do not give equal texts.
    EXPECT_NE(ParentalPin::hash(QStringLiteral("4821")), stored);
    // Texts in no known form match nothing, the PIN itself included.
    for (const QString& bad : {QStringLiteral("4821"), QString(), QStringLiteral("a$b$c$d"),
                               QStringLiteral("pbkdf2-sha256$99999999$AAAA$AAAA")}) {
        // A stored value that cannot be parsed refuses the PIN. In particular, a PIN stored as
        // bare digits does not match itself.
        EXPECT_FALSE(ParentalPin::matches(QStringLiteral("4821"), bad)) << bad.toStdString();
    }
}

TEST(ParentalPin, DefaultIsFourDigits) {
    EXPECT_TRUE(ParentalPin::isWellFormed(ParentalPin::defaultPin()));
    // Both the length and the characters count: three digits fail, and so do four characters with
    // a letter among them.
    EXPECT_FALSE(ParentalPin::isWellFormed(QStringLiteral("123")));
    EXPECT_FALSE(ParentalPin::isWellFormed(QStringLiteral("12a4")));
}

TEST(ParentalControl, VerifiesAgainstTheDefaultUntilAPinIsStored) {
    storetest::StoreFixture fx;
    ParentalControl parental(fx.store());
    EXPECT_TRUE(storetest::wait(parental.verifyPin(ParentalPin::defaultPin())));
    storetest::wait(parental.setPin(QStringLiteral("7391")));
    // Storing a PIN replaces the default; the two are not accepted side by side.
    EXPECT_FALSE(storetest::wait(parental.verifyPin(ParentalPin::defaultPin())));
    EXPECT_TRUE(storetest::wait(parental.verifyPin(QStringLiteral("7391"))));
    const auto stored = storetest::wait(fx.store().getSetting(settingkeys::kParentalPin));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->contains(QStringLiteral("7391")));
    storetest::wait(parental.resetPin());
    EXPECT_TRUE(storetest::wait(parental.verifyPin(ParentalPin::defaultPin())));
}
