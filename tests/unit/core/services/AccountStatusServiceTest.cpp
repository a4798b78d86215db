/*
 * Checks how an account's stored expiry value becomes a chip, and how the service asks a provider
 * for a missing value or for a warning when a playlist is opened. The chip tests are pure value
 * tables with a fixed moment. The fetch tests share a fixture with a store, a simulated provider
 * and an address that stands for an offline one. Rows go into the store first, faults are
 * registered before the service call that should meet them, and the outcome is then compared in
 * the signal, the store and the provider's request log.
 */
#include "core/services/PlaylistAccountStatusService.h"

#include "../database/StoreTestSupport.h"
#include "ProviderSim.h"
#include "support/RefusingPort.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using storetest::wait;
using Kind = AccountStatusChip::Kind;

// The hour defaults to noon, so utc(2027, 3, 5) is 12:00 UTC. The expiry tests depend on this when
// they set the clock to 11 and 13.
QDateTime utc(int year, int month, int day, int hour = 12) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

TEST(AccountStatusChipTest, ChipRules) {
    // A fixed present keeps the table true on whatever day it runs: March 2027 is still ahead,
    // while 1600000000, in September 2020, is past.
    const QDateTime now = utc(2026, 12, 15);
    const QString future = QString::number(utc(2027, 3, 5).toSecsSinceEpoch());
    struct Case {
        QVariant value;
        Kind kind;
        const char* text;
        bool expired;
    };
    // Words are matched without regard to case. Refusal texts with a known form keep their wording
    // in capitals, so "not found (404)" gives "NOT FOUND (404)", while "Banned" or "Account
    // disabled" shrink to "EXPIRED". A number that cannot serve as a date, such as -5 or one of
    // seventeen digits, is shown as it stands and does not count as expired.
    const Case cases[] = {
        {QVariant(), Kind::None, "", false},
        {QString(), Kind::None, "", false},
        {QStringLiteral("null"), Kind::None, "", false},
        {QStringLiteral("0"), Kind::Unlimited, "UNLIMITED", false},
        {QStringLiteral("Unlimited"), Kind::Unlimited, "UNLIMITED", false},
        {QStringLiteral("LIFETIME"), Kind::Unlimited, "UNLIMITED", false},
        {QStringLiteral("INACTIVE (HTTP 403)"), Kind::Expired, "INACTIVE (HTTP 403)", true},
        {QStringLiteral("not found (404)"), Kind::Expired, "NOT FOUND (404)", true},
        {QStringLiteral("MAX CONNECTIONS (884)"), Kind::Expired, "MAX CONNECTIONS (884)", true},
        {QStringLiteral("EXPIRED / BLOCKED"), Kind::Expired, "EXPIRED / BLOCKED", true},
        {QStringLiteral("Banned"), Kind::Expired, "EXPIRED", true},
        {QStringLiteral("Account disabled"), Kind::Expired, "EXPIRED", true},
        {future, Kind::Expiry, "EXP: 05 Mar 2027", false},
        {QVariant::fromValue<qint64>(1600000000), Kind::Expired, "EXPIRED", true},
        {QStringLiteral("Active"), Kind::None, "", false}, // a link that answers: no expiry
        {QStringLiteral("-5"), Kind::Expiry, "EXP: -5", false},
        {QStringLiteral("99999999999999999"), Kind::Expiry, "EXP: 99999999999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // This form takes the present moment as an argument, so the table needs neither a service
        // nor a store.
        const AccountStatusChip chip = PlaylistAccountStatusService::statusChip(c.value, now);
        EXPECT_EQ(chip.kind, c.kind);
        EXPECT_EQ(chip.text, QString::fromLatin1(c.text));
        EXPECT_EQ(chip.expired, c.expired);
    }
}

TEST(AccountStatusChipTest, ExpiryTurnsRedOnceItsMomentPasses) {
    storetest::StoreFixture fixture;
    PlaylistAccountStatusService service(fixture.store());
    const QString moment = QString::number(utc(2027, 3, 5).toSecsSinceEpoch());
    // One hour before the stored moment, on the same calendar day. The chip must still show the
    // date, so the comparison cannot be by day.
    service.setClock([] { return utc(2027, 3, 5, 11); });
    EXPECT_EQ(service.statusChip(moment).text, QStringLiteral("EXP: 05 Mar 2027"));
    EXPECT_FALSE(service.statusChip(moment).expired);
    // Two hours later on the same service, the same value reads as expired. The chip therefore has
    // to be worked out from the clock at each call; a remembered result would fail here.
    service.setClock([] { return utc(2027, 3, 5, 13); });
    EXPECT_EQ(service.statusChip(moment).text, QStringLiteral("EXPIRED"));
    EXPECT_TRUE(service.statusChip(moment).expired);
}

class AccountStatusFetchTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against a
    // provider that did not start.
    void SetUp() override { ASSERT_TRUE(m_sim.start()); }

    [[nodiscard]] QString base() const { return QString::fromStdString(m_sim.baseUrl()); }
    DatabaseHelper& store() { return m_fixture.store(); }

    // The user name doubles as the playlist name. Without an expDate the row carries an invalid
    // QVariant, which is what marks its status as missing and makes the service fetch it.
    qint64 addXtream(const QString& url, const QString& user,
                     const QString& password = QStringLiteral("pass"),
                     const QVariant& expDate = {}) {
        return wait(store().insertPlaylist({{"name", user},
                                            {"type", "Xtream"},
                                            {"url", url},
                                            {"username", user},
                                            {"password", password},
                                            {"exp_date", expDate}}));
    }
    // The row has no account fields, so whatever account the service finds for a link must come
    // out of the address itself.
    qint64 addLink(const QString& url) {
        return wait(store().insertPlaylist({{"name", url}, {"type", "M3U"}, {"url", url}}));
    }
    // Reads the row back from the store, so a match proves the status was written and not merely
    // signalled. The result is dereferenced unchecked: the id must be one that was inserted.
    QString stored(qint64 id) {
        return record::textOf(*wait(store().getPlaylist(id)), QStringLiteral("exp_date"));
    }
    // Stands for a provider that is offline. Both the account row and the link row pointed here
    // expect "INACTIVE / OFFLINE".
    [[nodiscard]] QString closedAddress() const { return m_refusing.address(); }

    RefusingPort m_refusing;

    storetest::StoreFixture m_fixture;
    ProviderSim m_sim{ProviderSimConfig{.liveCount = 4, .movieCount = 2, .seriesCount = 1}};
};

TEST_F(AccountStatusFetchTest, FetchStoresAndAnnouncesEachMissingStatus) {
    // A rule joins a pattern for the request target to a fault, either a status number or a named
    // one. Account rows choose their fault through the user name and link rows through the path,
    // so one server can play all these providers in a single fetch.
    m_sim.faults().parse("username=ux401x=401,username=ux403x=403,username=ux451x=451,"
                         "username=ux404x=404,username=ux884x=884,username=uxforbx=unauthorized,"
                         "username=uxjunkx=malformed,username=uxslowx=slow:6000,"
                         "/gone.m3u=404,/shut.m3u=403,/boom.m3u=500,/rejected.m3u=unauthorized");
    struct Case {
        qint64 id;
        const char* status;
    };
    // Braced initialisers run from left to right, so rows are inserted in table order and the
    // index comparison below can rely on it. An expiry is stored as the raw number, leaving its
    // formatting to statusChip. A 500, a malformed body, a very slow answer and a refused
    // connection end in the same offline text. The row with "/player_api.php/" already in its
    // address must still reach the account check, where the wrong password gives "EXPIRED".
    const Case cases[] = {
        {addXtream(base(), "user"), "1924992000"},
        {addXtream(base(), "ux401x"), "INACTIVE (HTTP 401)"},
        {addXtream(base(), "ux403x"), "INACTIVE (HTTP 403)"},
        {addXtream(base(), "ux451x"), "INACTIVE (HTTP 451)"},
        {addXtream(base(), "ux404x"), "NOT FOUND (404)"},
        {addXtream(base(), "ux884x"), "MAX CONNECTIONS (884)"},
        {addXtream(base(), "uxforbx"), "EXPIRED / BLOCKED"},
        {addXtream(base(), "uxjunkx"), "INACTIVE / OFFLINE"},
        {addXtream(base(), "uxslowx"), "INACTIVE / OFFLINE"},
        {addXtream(base() + "/player_api.php/", "user", "wrong"), "EXPIRED"},
        {addXtream(closedAddress(), "user"), "INACTIVE / OFFLINE"},
        // An ordinary link that carries an account is checked as one, at its own host.
        {addLink(base() + "/get.php?username=user&password=pass&type=m3u_plus"), "1924992000"},
        {addLink(base() + "/playlist.m3u"), "Active"},
        {addLink(base() + "/gone.m3u"), "NOT FOUND (404)"},
        {addLink(base() + "/shut.m3u"), "INACTIVE (HTTP 403)"},
        {addLink(base() + "/boom.m3u"), "INACTIVE / OFFLINE"},
        {addLink(base() + "/rejected.m3u"), "EXPIRED / BLOCKED"},
        {addLink(closedAddress() + "/list.m3u"), "INACTIVE / OFFLINE"},
    };
    // This row already has a status and is left out of the table. It must be neither requested,
    // announced nor overwritten.
    const qint64 known = addXtream(base(), "already", "pass", QStringLiteral("Active"));

    PlaylistAccountStatusService service(store());
    // The spy has to be connected before the fetch, since signals sent earlier would be lost to
    // it.
    QSignalSpy spy(&service, &PlaylistAccountStatusService::expDateFetched);
    RecordList rows = wait(store().getPlaylists());
    // Without an id there is no row to store a status in, so this record must cause no request and
    // no signal.
    rows.append(Record{{"name", "no id"},
                       {"type", "Xtream"},
                       {"url", base()},
                       {"username", "noid"},
                       {"password", "pass"}});
    // The record without an id was appended last and so moves to the front: the service has to
    // pass over it and still handle the rows behind it.
    std::reverse(rows.begin(), rows.end()); // oldest first, the order of `cases`
    wait(service.fetchAndCacheMissingExpDates(rows));

    // The exact count shows that the known row and the row without an id were not announced. It is
    // an ASSERT because the loop indexes the spy by table position.
    ASSERT_EQ(spy.size(), static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].status);
        // Signals must arrive in the order of the rows passed in, with the id as first argument
        // and the status as second.
        EXPECT_EQ(spy.at(static_cast<qsizetype>(i)).at(0).toLongLong(), cases[i].id);
        EXPECT_EQ(spy.at(static_cast<qsizetype>(i)).at(1).toString(),
                  QString::fromLatin1(cases[i].status));
        EXPECT_EQ(stored(cases[i].id), QString::fromLatin1(cases[i].status));
    }
    EXPECT_EQ(stored(known), QStringLiteral("Active"));
    EXPECT_TRUE(m_sim.requestLog().matching("username=already").empty());
    // The whole log is checked, so account checks and plain link checks must send the same two
    // headers.
    for (const auto& r : m_sim.requestLog().entries()) {
        EXPECT_EQ(r.header("user-agent"), "REZAZiduzoreViv") << r.target;
        EXPECT_EQ(r.header("accept"), "*/*") << r.target;
        EXPECT_NE(r.param("username"), "noid");
    }
    // The exact target pins what an account check sends: the API path with user name and password
    // and no further parameters.
    const auto linkCheck = m_sim.requestLog().matching("/player_api.php");
    EXPECT_TRUE(std::any_of(linkCheck.begin(), linkCheck.end(), [](const LoggedRequest& r) {
        return r.target == "/player_api.php?username=user&password=pass";
    }));
    // The link with an account in it got its status from the account check, so the playlist
    // address itself must not have been downloaded.
    EXPECT_TRUE(m_sim.requestLog().matching("/get.php").empty());
}

TEST_F(AccountStatusFetchTest, AnswerWithoutExpiryIsUnlimited) {
    // Expiry and account status are settings of a whole simulated server, so these two cases need
    // servers of their own beside the fixture's.
    ProviderSim sim(
        ProviderSimConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 1, .expDate = ""});
    ASSERT_TRUE(sim.start());
    ProviderSimConfig bannedConfig{.liveCount = 1, .movieCount = 1, .seriesCount = 1};
    bannedConfig.accountStatus = "Banned";
    ProviderSim banned(bannedConfig);
    ASSERT_TRUE(banned.start());
    const qint64 unlimited = addXtream(QString::fromStdString(sim.baseUrl()), "user");
    const qint64 refused = addXtream(QString::fromStdString(banned.baseUrl()), "user");

    PlaylistAccountStatusService service(store());
    wait(service.fetchAndCacheMissingExpDates(wait(store().getPlaylists())));
    // An account that answers with an empty expiry is stored as a word. Leaving it empty would
    // make the row look missing again at the next fetch.
    EXPECT_EQ(stored(unlimited), QStringLiteral("Unlimited"));
    EXPECT_EQ(service.statusChip(stored(unlimited)).text, QStringLiteral("UNLIMITED"));
    // bannedConfig leaves the expiry at its default, so the account's bad status has to win over
    // the date. It is stored in capitals: "Banned" becomes "BANNED".
    EXPECT_EQ(stored(refused), QStringLiteral("BANNED"));
}

TEST_F(AccountStatusFetchTest, OverlappingFetchesAskOncePerRow) {
    addXtream(base(), "user");
    addLink(base() + "/playlist.m3u");
    PlaylistAccountStatusService service(store());
    const RecordList rows = wait(store().getPlaylists());
    // Both calls are made before either is awaited, with the same rows that still lack a status.
    // The second one cannot learn from the rows that the work is under way; the service must
    // remember that itself.
    auto first = service.fetchAndCacheMissingExpDates(rows);
    auto second = service.fetchAndCacheMissingExpDates(rows);
    wait(std::move(first));
    wait(std::move(second));
    // Two rows passed twice give two requests, not four.
    EXPECT_EQ(m_sim.requestLog().size(), 2u);
}

TEST_F(AccountStatusFetchTest, CheckOnOpenWarnings) {
    m_sim.faults().parse("username=ux401x=401,username=ux403x=403,username=ux451x=451,"
                         "username=ux404x=404,username=ux884x=884,username=uxforbx=unauthorized,"
                         "/gone.m3u=404,/shut.m3u=401,/boom.m3u=500,/rejected.m3u=unauthorized");
    // These records are built in memory, have no id and are not inserted, so the check must work
    // from the record alone.
    auto xtream = [this](const QString& user, const QString& password = QStringLiteral("pass")) {
        return Record{
            {"type", "Xtream"}, {"url", base()}, {"username", user}, {"password", password}};
    };
    auto link = [this](const QString& path) {
        return Record{{"type", "M3U"}, {"url", base() + path}};
    };
    struct Case {
        Record playlist;
        const char* warning; // nullptr: none
    };
    // Warnings are more reserved than stored statuses. A 451, a 500 and a refused connection give
    // no warning here, although the fetch test stores an inactive status for them. The wording
    // also depends on the type: a 404 speaks of the server for an account and of the playlist link
    // for an M3U.
    const Case cases[] = {
        {xtream("user"), nullptr},
        {xtream("ux401x"), "Account expired or access blocked by provider (HTTP 401)."},
        {xtream("ux403x"), "Account expired or access blocked by provider (HTTP 403)."},
        {xtream("ux451x"), nullptr},
        {xtream("ux404x"), "Server URL not found (HTTP 404)."},
        {xtream("ux884x"), "Max connections reached or provider IP blocked (884)."},
        {xtream("uxforbx"), "Access rejected by provider (403 Forbidden). Account may be expired."},
        {xtream("user", "wrong"), "Account is inactive on provider server."},
        {Record{{"type", "Xtream"}, {"url", closedAddress()}, {"username", "u"}, {"password", "p"}},
         nullptr},
        {link("/playlist.m3u"), nullptr},
        {link("/gone.m3u"), "M3U playlist link not found (HTTP 404)."},
        {link("/shut.m3u"), "M3U playlist link expired or blocked (HTTP 401)."},
        {link("/rejected.m3u"), "M3U playlist link is inactive or rejected (403 Forbidden)."},
        {link("/boom.m3u"), nullptr},
    };
    PlaylistAccountStatusService service(store());
    for (const Case& c : cases) {
        SCOPED_TRACE(record::textOf(c.playlist, "url").toStdString() + " " +
                     record::textOf(c.playlist, "username").toStdString());
        const std::optional<QString> warning = wait(service.validatePlaylistAccount(c.playlist));
        // The null pointer needs its own branch: converting it would give an optional holding an
        // empty string, which is not equal to nullopt.
        if (c.warning) {
            EXPECT_EQ(warning, std::optional<QString>(QString::fromLatin1(c.warning)));
        } else {
            EXPECT_EQ(warning, std::nullopt);
        }
    }
}

} // namespace

// A catalogue just downloaded stands for the provider's answer for a minute; after that the
// provider is asked again, and a dead one is reported.
TEST_F(AccountStatusFetchTest, ProviderJustReachedIsNotAskedAgainForAMinute) {
    // The clock below captures this variable by reference, so assigning to it moves the service's
    // time.
    QDateTime now = utc(2027, 3, 5, 11);
    PlaylistAccountStatusService service(store());
    service.setClock([&now] { return now; });
    const Record dead{{"id", 7}, {"type", "M3U"}, {"url", closedAddress() + "/tv.m3u"}};
    // The mark is made for id 7 after the clock is set, so it belongs to the same simulated time
    // as the checks that follow.
    service.noteReached(7);
    EXPECT_EQ(wait(service.providerUnreachable(dead)), std::nullopt);
    // Same dead address, different id: the mark must be kept by playlist and not by address.
    EXPECT_NE(wait(service.providerUnreachable(Record{{"id", 8}, {"url", dead.value("url")}})),
              std::nullopt)
        << "only the playlist that was reached";
    // One second past the minute, the mark no longer counts and the refused connection is
    // reported.
    now = now.addSecs(61);
    EXPECT_NE(wait(service.providerUnreachable(dead)), std::nullopt);
}
