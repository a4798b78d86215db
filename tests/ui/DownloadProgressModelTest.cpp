/*
 * Checks what the progress model gives its view as an import advances: the percentage, the status
 * line, and a text and bar fraction for each of four cards. The tests drive the setters by hand
 * and read the results straight back. One model is carried through a test, so a count or text set
 * at one step still holds at the later ones.
 */
#include "shared/widgets/DownloadProgressModel.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* value;
    double fraction;
};

void expectCards(const DownloadProgressModel& m, const std::array<Expected, 4>& expected) {
    const auto cards = m.cardList();
    // The size is asserted before the cards are indexed. A mismatch leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(cards.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cards[i].value, QString::fromUtf8(expected[i].value)) << "card " << i;
        EXPECT_NEAR(cards[i].fraction, expected[i].fraction, 1e-9) << "card " << i;
    }
}

} // namespace

TEST(DownloadProgressModel, TextsAndBarsAlongTheImport) {
    DownloadProgressModel m;
    m.setProgress(0.05);
    EXPECT_EQ(m.percentText(), "5%");
    EXPECT_EQ(m.statusText(), "Downloading data...");
    expectCards(m,
                {{{"Waiting...", 0}, {"Waiting...", 0}, {"Waiting...", 0}, {"Processing...", 0}}});

    m.setProgress(0.45);
    m.setLiveCount(12345);
    m.setStatusMessage(QStringLiteral("Fetching movies..."));
    EXPECT_EQ(m.percentText(), "45%");
    EXPECT_EQ(m.statusText(), "Fetching movies...");
    // The second card's bar is a sixth full while its text still says it is waiting, so text and
    // bar are compared separately.
    expectCards(m, {{{"12,345 channels", 1},
                     {"Waiting...", 1.0 / 6},
                     {"Waiting...", 0},
                     {"Processing...", 0}}});

    m.setProgress(1.0);
    m.setMovieCount(1000000);
    m.setSeriesCount(7);
    m.setEpgStatus(QStringLiteral("Ready"));
    EXPECT_EQ(m.percentText(), "100%");
    expectCards(m,
                {{{"12,345 channels", 1}, {"1,000,000 movies", 1}, {"7 series", 1}, {"Ready", 1}}});
}

TEST(DownloadProgressModel, DownloadingTextsAndOutOfRangeProgress) {
    DownloadProgressModel m;
    m.setProgress(0.8);
    expectCards(m, {{{"Downloading...", 1},
                     {"Downloading...", 1},
                     {"Downloading...", 0.5},
                     {"Processing...", 0}}});
    m.setProgress(0.9);
    EXPECT_NEAR(m.cardList()[3].fraction, 0.5, 1e-9);
    // Out-of-range progress is clamped in the text: 1.7 shows as 100% and -0.2 as 0%.
    m.setProgress(1.7);
    EXPECT_EQ(m.percentText(), "100%");
    m.setProgress(-0.2);
    EXPECT_EQ(m.percentText(), "0%");
    m.setProgress(0.29); // 28.999... in binary: still shown as 29%
    EXPECT_EQ(m.percentText(), "29%");
}

TEST(DownloadProgressModel, FormatNumber) {
    // A negative count shows as 0, and the step from 999 to 1000 is where the first comma appears.
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{-5, "0"},
                 {0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {12345, "12,345"},
                 {123456, "123,456"},
                 {1000000, "1,000,000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadProgressModel::formatNumber(c.count), c.text) << c.count;
    }
}
