#include "core/ui/AppContainer.h"
#include "core/ui/RecordListModel.h"
#include "support/ManualClock.h"
#include "support/RouterHarness.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

struct Counter : QObject {
    explicit Counter(AppContainer& c) : clock(&c.clock()) { ++made; }
    Clock* clock;
    int value = 0;
    static inline int made = 0;
};

} // namespace

TEST(AppContainer, HoldersAreMadeOnceUntilDiscardedAndCanBeProvided) {
    ManualClock clock;
    AppContainer container(clock);
    Counter::made = 0;
    Counter& first = container.get<Counter>();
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
    container.discard<Counter>();
    EXPECT_EQ(container.get<Counter>().value, 42);
}

TEST(RecordListModel, RolesAreTheKeysAndEditsKeepTheModelConsistent) {
    RecordListModel model({QStringLiteral("id"), QStringLiteral("name")});
    QAbstractItemModelTester tester(&model);
    model.setRows({{{"id", 1}, {"name", "One"}}, {{"id", 2}, {"name", "Two"}}});
    model.append({{{"id", 3}, {"name", "Three"}}});
    model.updateRow(1, {{"id", 2}, {"name", "Deux"}});
    model.updateRow(9, {{"id", 9}});
    EXPECT_EQ(model.count(), 3);
    const auto roles = model.roleNames();
    EXPECT_EQ(model.data(model.index(1), roles.key("name")), "Deux");
    EXPECT_EQ(model.data(model.index(2), roles.key("id")), 3);
    EXPECT_EQ(model.get(0).value("name"), "One");
    EXPECT_TRUE(model.get(5).isEmpty());
    model.clear();
    EXPECT_EQ(model.count(), 0);
}
