/*
 * Runs one set of tests over MoviesNotifier and SeriesNotifier, with Area mapping the calls and
 * fields whose names differ. The fixture stores an active playlist, add() puts channels of the
 * right type into it, and make() builds a notifier and waits for its first load. Tests then switch
 * category, page, toggle favourites or break the store, and read the result from state(). Channels
 * are added before the notifier is built, because its first load reads the store as it is then.
 */
#include "features/vod/MoviesNotifier.h"
#include "features/vod/SeriesNotifier.h"

#include "../../core/database/StoreTestSupport.h"
#include "support/AwaitTask.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using storetest::StoreFixture;
using testsupport::awaitTask;

// The movies and series holders behave the same over their own stream type and field names.
template <class N> struct Area;
template <> struct Area<MoviesNotifier> {
    static constexpr const char* type = "movie";
    static const RecordList& rows(const MoviesNotifier& n) { return n.state().movies; }
    static QCoro::Task<> load(MoviesNotifier& n, QString c) { return n.loadMovies(std::move(c)); }
    static void select(MoviesNotifier& n, const Record& r) { n.selectMovie(r); }
    static std::optional<Record> selected(const MoviesNotifier& n) {
        return n.state().selectedMovie;
    }
};
template <> struct Area<SeriesNotifier> {
    static constexpr const char* type = "series";
    static const RecordList& rows(const SeriesNotifier& n) { return n.state().series; }
    static QCoro::Task<> load(SeriesNotifier& n, QString c) { return n.loadSeries(std::move(c)); }
    static void select(SeriesNotifier& n, const Record& r) { n.selectSeries(r); }
    static std::optional<Record> selected(const SeriesNotifier& n) {
        return n.state().selectedSeries;
    }
};

template <class N> class VodNotifierTest : public ::testing::Test {
protected:
    using A = Area<N>;

    void SetUp() override {
        m_playlist = awaitTask(m_db.store().insertPlaylist(storetest::playlist("p")));
        // Channels written by add() carry this playlist's id, so it has to be stored and made
        // active before a test adds rows.
        awaitTask(m_db.store().setActivePlaylistId(m_playlist));
    }

    void add(const QString& group, int count, const QString& prefix) {
        RecordList rows;
        for (int i = 0; i < count; ++i) {
            // Names end in a running number from 0, so add("Drama", 1, "Rated (9.9)") stores
            // "Rated (9.9) 0".
            rows.append(storetest::stream(m_playlist, QStringLiteral("%1 %2").arg(prefix).arg(i),
                                          group, QString::fromLatin1(A::type)));
        }
        awaitTask(m_db.store().insertChannelsBatch(rows));
    }

    // Construction starts the load by itself, so all that is left is to wait for isLoading to
    // drop. A load that takes over 5 seconds is reported, but the notifier is still returned and
    // the test goes on.
    std::unique_ptr<N> make() {
        auto n = std::make_unique<N>(m_db.store());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !n->state().isLoading; }, 5000));
        return n;
    }

    // Notifiers made from this store are locals of a test body, so they are destroyed before the
    // fixture and its database.
    StoreFixture m_db;
    qint64 m_playlist = 0;
};

using Areas = ::testing::Types<MoviesNotifier, SeriesNotifier>;
TYPED_TEST_SUITE(VodNotifierTest, Areas);

TYPED_TEST(VodNotifierTest, EmptyStoreShowsThePseudoCategoriesOnHome) {
    auto n = this->make();
    EXPECT_EQ(n->state().categories,
              (QStringList{"Home", "Favorites", "Recently Added", "Continue watching"}));
    EXPECT_EQ(n->state().selectedCategory, QString("Home"));
    EXPECT_TRUE(n->state().homeData.isEmpty());
    EXPECT_FALSE(n->state().hasMore);
}

TYPED_TEST(VodNotifierTest, PagesOfSixty) {
    this->add("Sixty", 60, "S");
    this->add("FiftyNine", 59, "F");
    auto n = this->make();
    using A = Area<TypeParam>;

    // 59 rows are one short of a page, which proves there are no more, so loadMore() has nothing
    // to add.
    awaitTask(A::load(*n, "FiftyNine"));
    EXPECT_EQ(A::rows(*n).size(), 59);
    EXPECT_FALSE(n->state().hasMore);
    awaitTask(n->loadMore());
    EXPECT_EQ(A::rows(*n).size(), 59);

    // A page filled to exactly 60 cannot show that it was the last, so hasMore stays true until
    // loadMore() finds nothing and clears it.
    awaitTask(A::load(*n, "Sixty"));
    EXPECT_EQ(A::rows(*n).size(), 60);
    EXPECT_TRUE(n->state().hasMore);
    awaitTask(n->loadMore());
    EXPECT_EQ(A::rows(*n).size(), 60);
    EXPECT_FALSE(n->state().hasMore);
    EXPECT_FALSE(n->state().isLoadingMore);

    // Nothing to page on Home.
    awaitTask(A::load(*n, "Home"));
    awaitTask(n->loadMore());
    EXPECT_TRUE(A::rows(*n).isEmpty());
}

TYPED_TEST(VodNotifierTest, ASelectionMadeWhileCategoriesLoadIsKept) {
    using A = Area<TypeParam>;
    this->add("FiftyNine", 59, "F");
    // Built directly and not through make(), which would wait for the first load and so remove the
    // overlap under test.
    TypeParam n(this->m_db.store()); // categories still loading
    awaitTask(A::load(n, "FiftyNine"));
    // Five categories are the four pseudo-categories plus FiftyNine, so this waits until the
    // category load has delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return n.state().categories.size() == 5; }, 5000));
    // The extra turn of the event loop gives a late step of the first load time to overwrite the
    // selection, if it were going to.
    QTest::qWait(50);
    EXPECT_EQ(n.state().selectedCategory, QString("FiftyNine"));
    EXPECT_EQ(A::rows(n).size(), 59);
    EXPECT_FALSE(n.state().isLoading);
}

TYPED_TEST(VodNotifierTest, HomeRowsInTheirOrder) {
    using A = Area<TypeParam>;
    // The group names differ from the row titles: Action Movies is shown under Action & Adventure
    // and Kids under Kids & Family, while Drama gets no row of its own.
    this->add("Action Movies", 2, "Hero");
    this->add("Kids", 1, "Cartoon");
    this->add("Drama", 1, "Rated (9.9)");
    this->add("Drama", 1, "Fair [6.4]");
    this->add("Drama", 1, "Film 4K");
    auto n = this->make();
    awaitTask(A::load(*n, "Drama"));
    const Record rated = A::rows(*n).first();
    // Both changes go straight to the store, so the notifier learns of them at the refresh()
    // below. They supply the Favorites and Continue watching rows.
    awaitTask(this->m_db.store().toggleFavorite(record::intOf(rated, "id"), true));
    awaitTask(this->m_db.store().updateWatchProgress(record::intOf(rated, "id"), 1000, 5000));

    awaitTask(n->refresh());
    QStringList titles;
    for (const auto& row : n->state().homeData) {
        titles << row.first;
    }
    EXPECT_EQ(titles,
              (QStringList{"Top Rated", "4K Ultra HD", "Continue watching", "Recently Added",
                           "Favorites", "Action & Adventure", "Kids & Family"}));
    // Only titles that state a rating are ranked, highest first; the others are left out.
    QStringList topRated;
    for (const Record& r : n->state().homeData.first().second) {
        topRated << r.value("name").toString();
    }
    EXPECT_EQ(topRated, (QStringList{"Rated (9.9) 0", "Fair [6.4] 0"}));
}

TYPED_TEST(VodNotifierTest, FavoriteToggleInFavoritesAndOnHome) {
    using A = Area<TypeParam>;
    this->add("Drama", 3, "D");
    auto n = this->make();
    awaitTask(A::load(*n, "Drama"));
    const Record first = A::rows(*n).first();
    A::select(*n, first);
    awaitTask(n->toggleFavorite(first));
    // The toggle has to reach both copies of the record, the one in the loaded rows and the one
    // held as the selection.
    EXPECT_EQ(record::intOf(A::rows(*n).first(), "is_favorite"), 1);
    EXPECT_EQ(record::intOf(*A::selected(*n), "is_favorite"), 1);

    awaitTask(A::load(*n, "Favorites"));
    ASSERT_EQ(A::rows(*n).size(), 1);
    // The row is taken from the reloaded list, so it already says it is a favourite and the toggle
    // removes it.
    awaitTask(n->toggleFavorite(A::rows(*n).first()));
    EXPECT_TRUE(A::rows(*n).isEmpty());

    // From Home every row is rebuilt.
    awaitTask(A::load(*n, "Home"));
    ASSERT_FALSE(n->state().homeData.isEmpty());
    const Record recent = n->state().homeData.last().second.first();
    awaitTask(n->toggleFavorite(recent));
    // The earlier favourite was cleared above, so a Favorites row can come only from this toggle,
    // and it takes the last place.
    EXPECT_EQ(n->state().homeData.at(n->state().homeData.size() - 1).first, QString("Favorites"));

    // An id that is not a number is never toggled.
    awaitTask(n->toggleFavorite(Record{{"id", "x1"}}));
}

TYPED_TEST(VodNotifierTest, StoreErrorLeavesTheLastRows) {
    using A = Area<TypeParam>;
    this->add("Drama", 3, "D");
    auto n = this->make();
    awaitTask(A::load(*n, "Drama"));
    // Without its table the next query throws, and the error reaches the caller through the
    // awaited task. The selection still reads Drama, so a failed load must not leave the new
    // category name above the old rows.
    this->m_db.exec("DROP TABLE channels");
    EXPECT_THROW(awaitTask(A::load(*n, "Other")), std::exception);
    EXPECT_EQ(n->state().selectedCategory, QString("Drama"));
    EXPECT_EQ(A::rows(*n).size(), 3);
    EXPECT_FALSE(n->state().isLoading);
}

} // namespace
