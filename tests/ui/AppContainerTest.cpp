/*
 * Checks how the container makes, shares, drops and replaces its state holders, how catalogue
 * announcements reach them, and how the record list model exposes rows through roles. The small
 * QObject types below are holders whose counters and values show which instance answered. Each
 * container test builds its own clock and container, and those that watch a holder's deletion run
 * RouterHarness::settle() before looking.
 */
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/RecordListModel.h"
#include "support/ManualClock.h"
#include "support/RouterHarness.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// `made` is static and outlives each container, so a test that checks it sets it to zero first.
struct Counter : QObject {
    explicit Counter(AppContainer& c) : clock(&c.clock()) { ++made; }
    Clock* clock;
    int value = 0;
    static inline int made = 0;
};

// A catalogue state holder of one kind of rows.
template <int Kind> struct Catalogue : QObject {
    // Follows changes under its number as text: Catalogue<2> listens as "2", the kind a Replaced
    // announcement can name.
    explicit Catalogue(AppContainer& c) { CatalogueEvents::follow(c, this, QString::number(Kind)); }
    void refresh() { ++refreshed; }
    int refreshed = 0;
};

// A holder that other code reaches through a narrower interface.
struct Narrow : QObject {
    virtual int answer() const = 0;
};
struct Wide : Narrow {
    int answer() const override { return value; }
    int value = 1;
};

} // namespace

TEST(CatalogueEvents, AnUpdateReloadsHoldersInPlaceAndAReplacementDropsThem) {
    ManualClock clock;
    AppContainer container(clock);
    auto& events = container.get<CatalogueEvents>();
    // QPointer turns null when its object is deleted, so the test can look at a holder after the
    // container has dropped it.
    QPointer<Catalogue<1>> one(&container.get<Catalogue<1>>());
    QPointer<Catalogue<2>> two(&container.get<Catalogue<2>>());

    events.announce(CatalogueEvents::Change::Updated);
    EXPECT_EQ(one->refreshed, 1);
    EXPECT_EQ(two->refreshed, 1);

    events.announce(CatalogueEvents::Change::Replaced, QStringLiteral("2"));
    EXPECT_TRUE(container.has<Catalogue<1>>()) << "another kind's holder is left alone";
    EXPECT_FALSE(container.has<Catalogue<2>>());
    // The container has already let go of the holder, but its deletion may still be queued;
    // settle() delivers deferred deletes.
    RouterHarness::settle();
    EXPECT_TRUE(two.isNull());

    // With no kind named the replacement also reaches Catalogue<1>, which the one for "2" had
    // spared.
    events.announce(CatalogueEvents::Change::Replaced);
    EXPECT_FALSE(container.has<Catalogue<1>>());
    // The dropped holder had counted one refresh, so zero shows that get() built a new one.
    EXPECT_EQ(container.get<Catalogue<2>>().refreshed, 0) << "the next reader starts over";
}

TEST(AppContainer, HoldersAreMadeOnceUntilDiscardedAndCanBeProvided) {
    ManualClock clock;
    AppContainer container(clock);
    Counter::made = 0;
    Counter& first = container.get<Counter>();
    // Marks this instance: a later 0 can only come from a new holder, a 7 from this one.
    first.value = 7;
    EXPECT_EQ(&container.get<Counter>(), &first);
    EXPECT_EQ(first.clock, &clock);
    EXPECT_EQ(Counter::made, 1);

    QPointer<Counter> old(&first);
    container.discard<Counter>();
    EXPECT_FALSE(container.has<Counter>());
    EXPECT_EQ(container.get<Counter>().value, 0) << "the next reader gets a fresh holder";
    RouterHarness::settle();
    EXPECT_TRUE(old.isNull()) << "the discarded holder is deleted once views let go";

    container.provide<Counter>([](AppContainer& c) {
        auto fake = std::make_unique<Counter>(c);
        fake->value = 42;
        return fake;
    });
    // The get() above left a live holder, so it is discarded to make the next get() build one
    // through the factory, which gives 42 instead of 0.
    container.discard<Counter>();
    EXPECT_EQ(container.get<Counter>().value, 42);
}

TEST(AppContainer, AnInterfaceNamesTheHolderItselfUnderEveryChange) {
    ManualClock clock;
    AppContainer container(clock);
    container.provideAs<Narrow, Wide>();
    Narrow& first = container.get<Narrow>();
    EXPECT_EQ(&first, &container.get<Wide>()) << "asked by the interface first, one holder";
    EXPECT_TRUE(container.has<Wide>());

    container.discard<Wide>();
    EXPECT_FALSE(container.has<Narrow>());
    // Only Wide gets the new factory; Narrow must reach it through the earlier provideAs(),
    // answering 42 where a default Wide would answer 1.
    container.provide<Wide>([](AppContainer&) {
        auto fake = std::make_unique<Wide>();
        fake->value = 42;
        return fake;
    });
    EXPECT_EQ(container.get<Wide>().value, 42);
    EXPECT_EQ(container.get<Narrow>().answer(), 42) << "the interface follows what was provided";
    EXPECT_EQ(&container.get<Narrow>(), &container.get<Wide>());
}

TEST(RecordListModel, RolesAreTheKeysAndEditsKeepTheModelConsistent) {
    RecordListModel model({QStringLiteral("id"), QStringLiteral("name")});
    // Attached before the first edit, because it checks the model's consistency as its change
    // signals arrive.
    QAbstractItemModelTester tester(&model);
    model.setRows({{{"id", 1}, {"name", "One"}}, {{"id", 2}, {"name", "Two"}}});
    model.append({{{"id", 3}, {"name", "Three"}}});
    model.updateRow(1, {{"id", 2}, {"name", "Deux"}});
    // Row 9 does not exist among three rows; the update must be ignored, neither adding a row nor
    // failing.
    model.updateRow(9, {{"id", 9}});
    EXPECT_EQ(model.count(), 3);
    const auto roles = model.roleNames();
    // roleNames() maps numbers to names, so key() looks up the number that data() needs for a
    // name.
    EXPECT_EQ(model.data(model.index(1), roles.key("name")), "Deux");
    EXPECT_EQ(model.data(model.index(2), roles.key("id")), 3);
    EXPECT_EQ(model.get(0).value("name"), "One");
    EXPECT_TRUE(model.get(5).isEmpty());
    model.clear();
    EXPECT_EQ(model.count(), 0);
}

TEST(RecordListModel, LogoAndFavoriteRolesFollowTheRecordRules) {
    // Only "id" is declared, yet the model must also offer logoAddress and isFavorite, worked out
    // from each record.
    RecordListModel model({QStringLiteral("id")});
    const struct {
        Record row;
        const char* logo;
        bool favorite;
    } table[] = {
        {{{"logo_url", "http://a/1.png"}, {"stream_icon", "http://b/1.png"}, {"is_favorite", 1}},
         "http://a/1.png",
         true},
        // Blank, null and "null" fall through to the next address.
        {{{"logo_url", "  "}, {"stream_icon", QVariant()}, {"logo", " http://c/1.png "}},
         "http://c/1.png",
         false},
        {{{"logo_url", "NULL"}, {"stream_icon", "http://b/2.png"}, {"is_favorite", "1"}},
         "http://b/2.png",
         true},
        {{{"is_favorite", true}}, "", true},
        {{{"is_favorite", 0}}, "", false},
    };
    RecordList rows;
    // Rows keep the table's order, so model row i is checked against table[i] below.
    for (const auto& c : table) {
        rows << c.row;
    }
    model.setRows(rows);
    const auto roles = model.roleNames();
    for (int i = 0; i < model.count(); ++i) {
        EXPECT_EQ(model.data(model.index(i), roles.key("logoAddress")).toString(),
                  QString::fromLatin1(table[i].logo))
            << i;
        EXPECT_EQ(model.data(model.index(i), roles.key("isFavorite")).toBool(), table[i].favorite)
            << i;
    }
}
