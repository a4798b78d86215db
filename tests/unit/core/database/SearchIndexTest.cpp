#include "unit/core/database/StoreTestSupport.h"

#include "core/database/CatalogueQueries.h"
#include "core/database/DatabaseSchema.h"
#include "core/database/SearchIndex.h"

#include <gtest/gtest.h>

#include <string>

using storetest::names;
using storetest::StoreFixture;
using storetest::stream;
using storetest::wait;

namespace {

RecordList rows(qint64 playlistId, const QString& prefix, int count, const QString& type) {
    RecordList out;
    for (int i = 0; i < count; ++i) {
        out.append(stream(playlistId, QStringLiteral("%1 %2").arg(prefix).arg(i),
                          QStringLiteral("Group %1").arg(i % 5), type));
    }
    return out;
}

// The index holds exactly what the catalogue holds: the engine compares every indexed row with
// its content row and throws on any difference.
void expectInStep(const StoreFixture& fx) {
    auto db = fx.raw();
    EXPECT_NO_THROW(db->exec(
        "INSERT INTO channels_search(channels_search, rank) VALUES ('integrity-check', 1)"));
    SQLite::Statement triggers(*db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                    "AND name LIKE 'channels_search_%'");
    triggers.executeStep();
    EXPECT_EQ(triggers.getColumn(0).getInt(), SearchIndex::kTriggerCount);
}

QStringList allNames(const QMap<QString, RecordList>& found) {
    return names(found.value("live")) + names(found.value("movies")) + names(found.value("series"));
}

TEST(SearchIndexQuery, SequencesOfTheLiteralRuns) {
    const struct {
        QString text;
        std::optional<QString> expression;
    } cases[] = {
        {"ab", std::nullopt},
        {"a%b_c", std::nullopt},
        {"abc", "\"abc\""},
        {"Abcd", "\"Abc\" AND \"bcd\""},
        // The same sequence in another case is the same to the index.
        {"aaaAAA", "\"aaa\""},
        {"ab%cde_fg", "\"cde\""},
        {"a\"bc", "\"a\"\"b\" AND \"\"\"bc\""},
        // Characters, not UTF-16 units: the emoji is one of three.
        {QString::fromUtf8("\xF0\x9F\x98\x80"
                           "ab"),
         QString::fromUtf8("\"\xF0\x9F\x98\x80"
                           "ab\"")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchIndex::matchExpression(c.text), c.expression) << c.text.toStdString();
    }
    // Long runs: one sequence every three characters and the last, at most eight.
    EXPECT_EQ(SearchIndex::matchExpression(QString(300, 'x') + "yz"), "\"xxx\" AND \"xyz\"");
    EXPECT_EQ(SearchIndex::matchExpression("dragon star"),
              "\"dra\" AND \"gon\" AND \" st\" AND \"tar\"");
    const std::optional<QString> varied =
        SearchIndex::matchExpression(QStringLiteral("the quick brown fox jumps over it"));
    ASSERT_TRUE(varied);
    EXPECT_EQ(varied->count(" AND "), 7);
    // A search of one type adds that type's marker.
    EXPECT_EQ(SearchIndex::matchExpression("abc", "series"),
              "\"abc\" AND \"" + SearchIndex::kindMarker("series") + "\"");
    EXPECT_EQ(SearchIndex::matchExpression("ab", "series"), std::nullopt);
}

// Every text finds through the index exactly what reading every row finds, in the same order.
TEST(SearchIndexStore, AnswersAsReadingEveryRow) {
    StoreFixture fx;
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    RecordList catalogue = rows(p, "Dragon Star", 30, "movie") + rows(p, "Ocean", 20, "live") +
                           rows(p, "Night Watch", 10, "series");
    catalogue.append(stream(p, QString::fromUtf8("Caf\xC3\xA9 Cr\xC3\xA8me"), "Food", "movie"));
    catalogue.append(stream(p, QString::fromUtf8("CAF\xC3\x89 NOIR"), "Food", "movie"));
    catalogue.append(stream(p,
                            QString::fromUtf8("Stra\xC3\x9F"
                                              "e \xF0\x9F\x98\x80 Live"),
                            "Misc", "live"));
    catalogue.append(stream(p, "100% Drama_Club", "Specials", "series"));
    catalogue += rows(p, "Dragon Live", 5, "live");
    wait(fx.store().insertChannelsBatch(catalogue));
    // Newer than everything else: a walk over "dragon" meets thousands of films before the
    // channels, so the types still short of results go on with queries of their own.
    wait(fx.store().insertChannelsBatch(rows(p, "Dragon Film", 2500, "movie")));
    expectInStep(fx);

    const QStringList texts = {"dragon",
                               "DRAGON STAR 2",
                               "star 1",
                               "group 3",
                               "roup",
                               "ocean 1",
                               "watch",
                               QString::fromUtf8("caf\xC3\xA9"),
                               QString::fromUtf8("CAF\xC3\x89"),
                               QString::fromUtf8("\xC3\x9F"
                                                 "e \xF0\x9F\x98\x80"),
                               "0% d",
                               "a_c",
                               "ama_clu",
                               "%rag%",
                               "zzqx",
                               "\"drag",
                               QString(300, 'a'),
                               "on",
                               "S"};
    QList<QStringList> throughIndex;
    for (const QString& text : texts) {
        throughIndex.append(allNames(wait(fx.store().masterSearch(text))));
    }
    // The movies and series screens' own search, per type, a marked one and an unmarked one.
    const QStringList vodTypes = {"movie", "live", "series", "vod"};
    QList<QStringList> vodThroughIndex;
    for (const QString& type : vodTypes) {
        for (const QString& text : texts) {
            vodThroughIndex.append(names(wait(fx.store().searchVod(type, text, 40))));
        }
    }
    fx.closeStore();
    fx.exec("DROP TRIGGER channels_search_insert");
    {
        // Opened by hand so the store does not mend the index before the comparison.
        auto db = fx.raw();
        ASSERT_FALSE(SearchIndex::ready(*db));
    }
    for (int i = 0; i < texts.size(); ++i) {
        auto db = fx.raw();
        const QStringList everyRow = allNames(CatalogueQueries::masterSearch(*db, texts[i]));
        EXPECT_EQ(throughIndex[i], everyRow) << texts[i].toStdString();
    }
    int i = 0;
    for (const QString& type : vodTypes) {
        for (const QString& text : texts) {
            auto db = fx.raw();
            EXPECT_EQ(vodThroughIndex[i++], names(CatalogueQueries::searchVod(*db, type, text, 40)))
                << type.toStdString() << " " << text.toStdString();
        }
    }
    EXPECT_EQ(throughIndex[0].size(), 5 + 80 + 0);
    EXPECT_TRUE(throughIndex[14].isEmpty());
}

// Single writes, refreshes, deletions and bulk imports, small next to the catalogue and large,
// each leave the index holding exactly the catalogue's rows.
TEST(SearchIndexStore, KeptInStepByEveryWrite) {
    StoreFixture fx;
    DatabaseHelper& store = fx.store();
    const qint64 big = wait(store.insertPlaylist(storetest::playlist("Big")));
    const qint64 small = wait(store.insertPlaylist(storetest::playlist("Small")));

    // A bulk import into an empty store refills the index once at its end.
    wait(store.beginBulkWrite());
    wait(store.insertChannelsBatch(rows(big, "Alpha", 400, "movie")));
    wait(store.insertChannelsBatch(rows(big, "Beta", 400, "live")));
    wait(store.endBulkWrite());
    // It is filled after the write, in steps; a search meanwhile reads every row.
    EXPECT_EQ(names(wait(store.masterSearch("beta 39"))["live"]).size(), 11);
    wait(store.searchIndexSettled());
    expectInStep(fx);
    wait(store.insertChannelsBatch(rows(small, "Gamma", 20, "live")));
    expectInStep(fx);

    wait(store.setActivePlaylistId(small));
    EXPECT_EQ(names(wait(store.masterSearch("gamma 1"))["live"]).size(), 11);

    // A small refresh next to a large catalogue keeps the index live...
    wait(store.replaceChannelsForPlaylist(small, rows(small, "Delta", 20, "live"), {}));
    expectInStep(fx);
    EXPECT_TRUE(wait(store.masterSearch("gamma"))["live"].isEmpty());
    EXPECT_EQ(wait(store.masterSearch("delta"))["live"].size(), 20);

    // ...a large one rebuilds it.
    wait(store.setActivePlaylistId(big));
    wait(store.replaceChannelsForPlaylist(big, rows(big, "Epsilon", 900, "series"), {}));
    expectInStep(fx);
    EXPECT_TRUE(wait(store.masterSearch("alpha"))["movies"].isEmpty());
    EXPECT_EQ(wait(store.masterSearch("epsilon 89"))["series"].size(), 11);

    // Deleting most of the catalogue, then the rest.
    wait(store.deletePlaylist(big));
    expectInStep(fx);
    EXPECT_EQ(wait(store.masterSearch("delta 1"))["live"].size(), 11);
    wait(store.deletePlaylist(small));
    expectInStep(fx);
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM channels_search"), 0);
}

// A file without the index (an older build's, or one whose index was lost) gets it when the
// store opens, filled from the catalogue, and reports the same schema version.
TEST(SearchIndexStore, MissingIndexIsBuiltAtOpen) {
    StoreFixture fx;
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    wait(fx.store().insertChannelsBatch(rows(p, "Kept", 50, "movie")));
    fx.closeStore();
    fx.exec("DROP TRIGGER channels_search_insert");
    fx.exec("DROP TRIGGER channels_search_delete");
    fx.exec("DROP TRIGGER channels_search_update");
    fx.exec("DROP TABLE channels_search");
    // Rows written by a build that never knew the index.
    fx.exec("INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type) "
            "VALUES (1, 'Written Elsewhere', 'http://example.test/w', 'Other', 'movie')");

    EXPECT_EQ(wait(fx.store().masterSearch("elsewhere"))["movies"].size(), 1);
    EXPECT_EQ(wait(fx.store().masterSearch("kept 4"))["movies"].size(), 11);
    expectInStep(fx);
    EXPECT_EQ(fx.scalar("PRAGMA user_version"), DatabaseSchema::kVersion);
}

} // namespace

namespace {

// Files from before the index stopped keeping column sizes keep theirs: searches and writes
// work on it unchanged, and it is not rebuilt for the difference.
TEST(SearchIndexStore, AnIndexWithColumnSizesKeepsWorking) {
    StoreFixture fx;
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    fx.closeStore();
    fx.exec("DROP TABLE channels_search");
    fx.exec("CREATE VIRTUAL TABLE channels_search USING fts5(name, group_title, kind, "
            "content='channels_search_source', content_rowid='id', tokenize='trigram', "
            "detail='none')");

    wait(fx.store().insertChannelsBatch(rows(p, "Kept", 30, "movie")));
    wait(fx.store().setActivePlaylistId(p));
    EXPECT_EQ(wait(fx.store().masterSearch("kept 2"))["movies"].size(), 11);
    wait(fx.store().replaceChannelsForPlaylist(p, rows(p, "Fresh", 10, "movie"), {}));
    EXPECT_TRUE(wait(fx.store().masterSearch("kept"))["movies"].isEmpty());
    EXPECT_EQ(fx.scalar("SELECT count(*) FROM sqlite_master WHERE name = "
                        "'channels_search_docsize'"),
              1);
    expectInStep(fx);
}

} // namespace

namespace {

// An import leaves the index to be filled in steps after it. Writes between the steps, on rows
// already filled and on rows still to come, leave the finished index holding exactly the
// catalogue's rows; until it is finished the store treats it as missing.
TEST(SearchIndexStore, AStepwiseBuildStaysInStepWithWritesBetweenSteps) {
    StoreFixture fx;
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    wait(fx.store().insertChannelsBatch(rows(p, "Row", 100, "movie")));
    fx.closeStore();

    auto db = fx.raw();
    SearchIndex::startBuild(*db);
    EXPECT_FALSE(SearchIndex::ready(*db));
    EXPECT_FALSE(SearchIndex::buildStep(*db, 30)); // rows 1 to 30 are in
    db->exec("DELETE FROM channels WHERE id IN (5, 60)");
    db->exec("UPDATE channels SET name = 'Renamed', group_title = 'Moved' WHERE id IN (10, 70)");
    db->exec("UPDATE channels SET is_favorite = 1 WHERE id = 11");
    // One row takes a freed id below the filled mark, one comes after every other.
    db->exec("INSERT INTO channels (id, playlist_id, name, stream_url, group_title, stream_type) "
             "VALUES (5, " +
             std::to_string(p) + ", 'Back Again', 'http://example.test/b', 'G', 'live')");
    db->exec("INSERT INTO channels (playlist_id, name, stream_url, group_title, stream_type) "
             "VALUES (" +
             std::to_string(p) + ", 'Latecomer', 'http://example.test/l', 'G', 'live')");
    // 70 rows above the mark: two full steps, and a last one that puts the triggers back.
    int steps = 1;
    while (!SearchIndex::buildStep(*db, 30)) {
        ++steps;
        EXPECT_FALSE(SearchIndex::ready(*db));
    }
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(SearchIndex::ready(*db));
    EXPECT_FALSE(SearchIndex::building(*db));
    db.reset();
    expectInStep(fx);

    wait(fx.store().setActivePlaylistId(p));
    EXPECT_EQ(wait(fx.store().masterSearch("renamed"))["movies"].size(), 2);
    EXPECT_EQ(wait(fx.store().masterSearch("back again"))["live"].size(), 1);
    EXPECT_EQ(wait(fx.store().masterSearch("latecomer"))["live"].size(), 1);
    EXPECT_EQ(wait(fx.store().masterSearch("row 5"))["movies"].size(), 10);
}

// A build cut short (the process stopped between steps) leaves a file without the index's
// triggers: the next open builds the index whole.
TEST(SearchIndexStore, ABuildCutShortIsFinishedWholeAtTheNextOpen) {
    StoreFixture fx;
    const qint64 p = wait(fx.store().insertPlaylist(storetest::playlist("P")));
    wait(fx.store().insertChannelsBatch(rows(p, "Row", 50, "movie")));
    fx.closeStore();
    {
        auto db = fx.raw();
        SearchIndex::startBuild(*db);
        EXPECT_FALSE(SearchIndex::buildStep(*db, 20));
    }
    wait(fx.store().setActivePlaylistId(p));
    EXPECT_EQ(wait(fx.store().masterSearch("row 4"))["movies"].size(), 11);
    expectInStep(fx);
}

} // namespace
