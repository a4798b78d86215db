/*
 * Exercises the lockout after wrong PINs, first as a plain table and then through a store. Each
 * check builds a new ParentalControl on the same fixture, so the count and the wait have to come
 * from the store and not from the object. Time is passed in as seconds, which lets the test step
 * through waits without sleeping.
 */
#include "core/services/ParentalControl.h"

#include "unit/core/database/StoreTestSupport.h"

#include <gtest/gtest.h>

using storetest::StoreFixture;
using storetest::wait;

TEST(ParentalControlPin, WrongPinsPastTheFifthMakeTheUserWaitLongerEachTime) {
    // The fifth failure costs 30 seconds and each later one doubles it: the eleventh gives 30 *
    // 2^6 = 1920. The twelfth would give 3840, so the cap of 3600 applies.
    const std::vector<std::pair<int, qint64>> table{{1, 0},   {4, 0},     {5, 30},    {6, 60},
                                                    {7, 120}, {11, 1920}, {12, 3600}, {60, 3600}};
    for (const auto& [failures, seconds] : table) {
        EXPECT_EQ(ParentalControl::waitAfter(failures), seconds) << failures;
    }
}

TEST(ParentalControlPin, TheWaitHoldsAcrossRestartsAndTheRightPinClearsIt) {
    StoreFixture fixture;
    wait(ParentalControl(fixture.store()).setPin(QStringLiteral("2580")));
    const qint64 t0 = 1'800'000'000;
    for (int i = 1; i <= 4; ++i) {
        const PinVerdict v = wait(ParentalControl(fixture.store()).checkPin("1111", t0 + i));
        EXPECT_FALSE(v.granted);
        EXPECT_EQ(v.waitSeconds, 0) << i;
    }
    PinVerdict fifth = wait(ParentalControl(fixture.store()).checkPin("1111", t0 + 5));
    EXPECT_FALSE(fifth.granted);
    EXPECT_EQ(fifth.waitSeconds, 30);

    // Another session on the same store (a restart): the right PIN is not even checked yet.
    fixture.closeStore();
    // The fifth failure at t0 + 5 blocks until t0 + 35, so 20 seconds remain at t0 + 15.
    PinVerdict early = wait(ParentalControl(fixture.store()).checkPin("2580", t0 + 15));
    EXPECT_FALSE(early.granted);
    EXPECT_EQ(early.waitSeconds, 20);

    // Once the wait is over, one more wrong PIN doubles it.
    PinVerdict sixth = wait(ParentalControl(fixture.store()).checkPin("1111", t0 + 36));
    EXPECT_EQ(sixth.waitSeconds, 60);
    // The sixth failure at t0 + 36 blocks for 60 seconds, until t0 + 96; this attempt comes one
    // second later.
    PinVerdict right = wait(ParentalControl(fixture.store()).checkPin("2580", t0 + 97));
    EXPECT_TRUE(right.granted);
    // The count starts again from nothing.
    PinVerdict again = wait(ParentalControl(fixture.store()).checkPin("1111", t0 + 98));
    EXPECT_FALSE(again.granted);
    EXPECT_EQ(again.waitSeconds, 0);
}
