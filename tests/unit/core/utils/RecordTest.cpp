/*
 * Pins how loosely typed record values are read as numbers and text, with unusable input giving 0
 * or the caller's default.
 */
#include "core/utils/Record.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Record, IntegerReadingRule) {
    // Text is trimmed, fractions are cut off, and 2356443347 needs more than 32 bits. NaN, 4.4e43
    // and -1.0e19 do not fit a qint64, so they give 0.
    const struct {
        QVariant value;
        qint64 expected;
    } cases[] = {
        {QVariant(qint64(42)), 42},
        {QVariant(7), 7},
        {QVariant(QStringLiteral(" 15 ")), 15},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(), 0},
        {QVariant::fromValue(nullptr), 0},
        {QVariant(QStringLiteral("2356443347")), 2356443347LL},
        {QVariant(7.9), 7},
        {QVariant(4.4e43), 0},
        {QVariant(std::nan("")), 0},
        {QVariant(-1.0e19), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record::toInt(c.value), c.expected) << c.value.toString().toStdString();
    }
}

TEST(Record, TextReadingRule) {
    Record r{{"a", QStringLiteral("x")},
             {"n", QVariant::fromValue(nullptr)},
             {"b", QStringLiteral("  ")}};
    EXPECT_EQ(record::textOf(r, "a"), "x");
    // A null value and a missing key both give the default.
    EXPECT_EQ(record::textOf(r, "n", "d"), "d");
    EXPECT_EQ(record::textOf(r, "missing", "d"), "d");
    EXPECT_EQ(record::nonBlankTextOf(r, "b", "d"), "d");
}
