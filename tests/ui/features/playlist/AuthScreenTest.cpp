#include "features/playlist/AuthScreen.h"
#include "ScreenFixture.h"
#include "features/home/HomeScreen.h"

#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// One key press and the focus expected right after it; a key that should do nothing is written by
// repeating the area and index of the step before.
struct Step {
    int key;
    const char* area;
    int index;
};

class AuthScreenTest : public ::testing::Test {
protected:
    // Opens the manager and waits for its list and identity.
    AuthScreen* open() {
        f.harness.router->go(QStringLiteral("/auth"));
        auto* screen = f.harness.top<AuthScreen>();
        EXPECT_NE(screen, nullptr);
        // The screen reads its list twice on opening (again once the pairing page is known);
        // a test that presses before the second read lands would see it overwrite the rows.
        EXPECT_TRUE(ScreenFixture::until([screen] {
            return screen->pin() != "..." && !screen->playlistPage().isEmpty() &&
                   !screen->loading();
        }));
        return screen;
    }

    // Focus carries over from step to step and from one call to the next. A mismatch does not stop
    // the walk, so after a failure the later steps start from the wrong place: the lowest reported
    // step number, counted from 0, is the one to look at.
    static void walk(AuthScreen* screen, const std::vector<Step>& steps) {
        int n = 0;
        for (const Step& s : steps) {
            press(screen, s.key);
            EXPECT_EQ(screen->focusArea(), s.area) << "step " << n;
            EXPECT_EQ(screen->focusIndex(), s.index) << "step " << n;
            ++n;
        }
    }

    // A letter typed on a real keyboard: it goes on to the focused field.
    static void typeDirectly(AuthScreen* screen) {
        EXPECT_EQ(screen->dispatchKey(KeyPress{Qt::Key_X, Qt::NoModifier, QStringLiteral("x")}),
                  KeyResult::Unhandled);
    }

    // googletest builds a new fixture object for each test, so one test's f is never handed to the
    // next.
    ScreenFixture f;
};

} // namespace

TEST_F(AuthScreenTest, WithoutPlaylistsFocusStartsOnSyncWebAndDownReachesTheForm) {
    AuthScreen* s = open();
    EXPECT_EQ(s->playlists()->count(), 0);
    EXPECT_EQ(s->focusArea(), "cardSync");
    // With no rows, Left from the name field goes to Sync Web, but Left from the server field
    // stays put. The form can be entered from either sync button, and both lead to its first
    // field.
    walk(s, {{Qt::Key_Down, "field", AuthScreen::XtreamName},
             {Qt::Key_Left, "cardSync", 0}, // the name field leads back to Sync Web
             {Qt::Key_Up, "back", 0},
             {Qt::Key_Right, "headerSync", 0},
             {Qt::Key_Down, "field", AuthScreen::XtreamName},
             {Qt::Key_Down, "field", AuthScreen::XtreamServer},
             {Qt::Key_Left, "field", AuthScreen::XtreamServer}}); // no row to go to
    // A compact window has no card button: the header's Sync Web takes its place.
    s->setFocus(QStringLiteral("cardSync"), 0);
    // The focused button disappears with the wide layout, so focus must move without any key being
    // pressed.
    s->setWide(false);
    EXPECT_EQ(s->focusArea(), "headerSync");
    walk(s, {{Qt::Key_Down, "field", AuthScreen::XtreamName}, {Qt::Key_Left, "headerSync", 0}});
}

TEST_F(AuthScreenTest, RowsMoveByColumnAndTheFormIsReachedFromDelete) {
    f.addXtream(QStringLiteral("One"));
    f.addXtream(QStringLiteral("Two"));
    AuthScreen* s = open();
    // An assertion that ends the test, because every step below counts on exactly two rows.
    ASSERT_EQ(s->playlists()->count(), 2);
    EXPECT_EQ(s->focusArea(), "open");
    // Up and Down keep the column, so Down from "delete" on row 0 lands on "delete" on row 1. Left
    // out of the form does not return to the button it was entered from: it goes to "open" on row
    // 0, and only from that top row does Up reach Sync Web.
    walk(s, {{Qt::Key_Down, "open", 1},
             {Qt::Key_Down, "open", 1}, // nothing past the last row
             {Qt::Key_Right, "edit", 1},
             {Qt::Key_Up, "edit", 0},
             {Qt::Key_Right, "delete", 0},
             {Qt::Key_Down, "delete", 1},
             {Qt::Key_Left, "edit", 1},
             {Qt::Key_Right, "delete", 1},
             {Qt::Key_Right, "field", AuthScreen::XtreamName},
             {Qt::Key_Left, "open", 0},
             {Qt::Key_Up, "cardSync", 0},
             {Qt::Key_Right, "tab", 0},
             {Qt::Key_Right, "tab", 1},
             {Qt::Key_Down, "field", AuthScreen::M3uName},
             {Qt::Key_Down, "field", AuthScreen::M3uUrl},
             {Qt::Key_Down, "field", AuthScreen::M3uEpg},
             {Qt::Key_Down, "clear", 0},
             {Qt::Key_Right, "save", 0},
             {Qt::Key_Up, "field", AuthScreen::M3uEpg},
             {Qt::Key_Left, "open", 0}});
    // Moving from the form back to the rows leaves the chosen tab as it was.
    EXPECT_EQ(s->formTab(), 1);
    // The compact layout has no card button: Sync Web is the header's.
    s->setWide(false);
    // Starts from "open" on row 0, where the walk above ended.
    walk(s, {{Qt::Key_Up, "headerSync", 0}});
}

TEST_F(AuthScreenTest, CredentialsSideBySideOrStacked) {
    AuthScreen* s = open();
    s->focusField(AuthScreen::XtreamUser);
    walk(s, {{Qt::Key_Right, "field", AuthScreen::XtreamPassword},
             {Qt::Key_Left, "field", AuthScreen::XtreamUser},
             {Qt::Key_Down, "field", AuthScreen::XtreamEpg},
             {Qt::Key_Up, "field", AuthScreen::XtreamUser}});
    s->setCredentialsStacked(true);
    walk(s, {{Qt::Key_Down, "field", AuthScreen::XtreamPassword},
             {Qt::Key_Up, "field", AuthScreen::XtreamUser},
             {Qt::Key_Right, "field", AuthScreen::XtreamUser}});
    // Digits may come from a remote: OK still opens the on-screen keyboard.
    s->dispatchKey(KeyPress{Qt::Key_1, Qt::NoModifier, QStringLiteral("1")});
    press(s, Qt::Key_Return);
    ASSERT_NE(s->keyboard(), nullptr);
    press(s, Qt::Key_Escape);
    // Once letters were typed on a real keyboard, Return moves on through the fields; in the
    // guide field it saves.
    typeDirectly(s);
    walk(s, {{Qt::Key_Return, "field", AuthScreen::XtreamPassword},
             {Qt::Key_Return, "field", AuthScreen::XtreamEpg}});
    press(s, Qt::Key_Return);
    EXPECT_EQ(s->fieldErrors()[AuthScreen::XtreamName], "Required");
    EXPECT_EQ(s->keyboard(), nullptr);
    // Backspace in a field edits; it never leaves.
    EXPECT_EQ(press(s, Qt::Key_Backspace), KeyResult::Unhandled);
    EXPECT_EQ(f.harness.router->currentPath(), "/auth");
}

TEST_F(AuthScreenTest, OkOnAFieldOpensTheKeyboardWhoseDoneMovesOn) {
    AuthScreen* s = open();
    s->focusField(AuthScreen::XtreamName);
    press(s, Qt::Key_Return);
    ASSERT_NE(s->keyboard(), nullptr);
    press(s, Qt::Key_Return); // "a"
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Select); // "b"
    EXPECT_EQ(s->fields()[AuthScreen::XtreamName], "ab");
    EXPECT_EQ(s->focusArea(), "field") << "the keys moved on the keyboard, not the form";
    EXPECT_EQ(s->focusIndex(), AuthScreen::XtreamName);
    s->dispatchKey(KeyPress{Qt::Key_C, Qt::NoModifier, QStringLiteral("C")});
    press(s, Qt::Key_Backspace);
    press(s, Qt::Key_Backspace);
    EXPECT_EQ(s->fields()[AuthScreen::XtreamName], "a") << "a real keyboard types and deletes";
    // Back closes it and keeps the text; nothing else happens.
    press(s, Qt::Key_Escape);
    EXPECT_EQ(s->keyboard(), nullptr);
    EXPECT_EQ(s->fields()[AuthScreen::XtreamName], "a");
    EXPECT_EQ(f.harness.router->currentPath(), "/auth");
    EXPECT_EQ(s->focusIndex(), AuthScreen::XtreamName);
    // Done moves on to the next field, and after the guide address to Save.
    press(s, Qt::Key_Return);
    for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}) {
        press(s, key);
    }
    EXPECT_EQ(s->keyboard(), nullptr);
    EXPECT_EQ(s->focusIndex(), AuthScreen::XtreamServer);
    s->focusField(AuthScreen::M3uEpg);
    press(s, Qt::Key_Return);
    s->keyboard()->tap(5, 4);
    EXPECT_EQ(s->keyboard(), nullptr);
    EXPECT_EQ(s->focusArea(), "save");
}

TEST_F(AuthScreenTest, SavingChecksRequiredFieldsOnlyAndStartsNoImport) {
    AuthScreen* s = open();
    s->setFieldText(AuthScreen::XtreamName, QStringLiteral("Mine"));
    s->setFieldText(AuthScreen::XtreamServer, f.base());
    s->setFieldText(AuthScreen::XtreamUser, QStringLiteral("user"));
    EXPECT_EQ(s->fieldErrors()[AuthScreen::XtreamPassword], "") << "no check while typing";
    s->savePlaylist();
    // The list is indexed by field: index 3 is the password, the only required field left empty.
    // The guide address after it is empty too but optional, so it gets no error.
    EXPECT_EQ(s->fieldErrors(), QStringList({"", "", "", "Required", "", "", "", ""}));
    s->selectTab(1);
    s->setFieldText(AuthScreen::M3uName, QStringLiteral("   "));
    s->setFieldText(AuthScreen::M3uUrl, f.base() + "/get.php");
    s->savePlaylist();
    // A name of three spaces counts as empty, hence "Required" at index 5. Index 3 is blank again
    // although the password is still missing, since a save checks the selected tab alone.
    EXPECT_EQ(s->fieldErrors(), QStringList({"", "", "", "", "", "Required", "", ""}));
    // Gives a wrongly started import the time to send its requests; without this the empty logs
    // below would prove little.
    f.harness.clock.advance(100);
    RouterHarness::settle();
    EXPECT_TRUE(f.sim.requestLog().matching("/player_api.php").empty());
    EXPECT_TRUE(f.sim.requestLog().matching("/get.php").empty());
    s->clearFields();
    // QStringList(n) holds n empty strings, so this checks that the fields of both tabs were
    // cleared, not just those of the visible one.
    EXPECT_EQ(s->fields(), QStringList(AuthScreen::FieldCount));
}

TEST_F(AuthScreenTest, SaveImportsSwitchesAndGoesHomeWhileBackWaits) {
    f.sim.faults().parse("action=get_series=slow:400");
    AuthScreen* s = open();
    s->setFieldText(AuthScreen::XtreamName, QStringLiteral("Mine"));
    s->setFieldText(AuthScreen::XtreamServer, " " + f.base() + " ");
    s->setFieldText(AuthScreen::XtreamUser, QStringLiteral("user"));
    s->setFieldText(AuthScreen::XtreamPassword, QStringLiteral("pass"));
    s->focusField(AuthScreen::XtreamEpg);
    walk(s, {{Qt::Key_Down, "clear", 0}, {Qt::Key_Right, "save", 0}});
    press(s, Qt::Key_Enter);
    ASSERT_TRUE(ScreenFixture::until([s] { return s->importing(); }));
    // Impatient keys while the catalogue arrives: every one is swallowed, Back included.
    for (const int key : {Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Back, Qt::Key_Up, Qt::Key_Left,
                          Qt::Key_Return, Qt::Key_Down, Qt::Key_Escape}) {
        EXPECT_EQ(press(s, key), KeyResult::Handled);
    }
    s->openPlaylist(0);
    s->askDeletePlaylist(0);
    s->manualSync();
    EXPECT_EQ(s->dialog(), "");
    EXPECT_FALSE(s->syncing());
    EXPECT_EQ(f.harness.router->currentPath(), "/auth") << "Back waits for the import";
    ASSERT_TRUE(ScreenFixture::until([&] { return f.harness.router->currentPath() == "/"; }));
    const RecordList rows = storetest::wait(f.db().getPlaylists());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(record::textOf(rows[0], "url"), f.base()) << "the address is trimmed";
    const auto active = storetest::wait(f.db().getActivePlaylist());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(record::textOf(*active, "name"), "Mine");
    ASSERT_TRUE(ScreenFixture::until([&] { return f.sim.panel().playlists().size() == 1; }));
}

TEST_F(AuthScreenTest, AFailedImportShowsItsMessageAndStays) {
    f.sim.faults().parse("lists/tv.m3u=404");
    AuthScreen* s = open();
    s->selectTab(1);
    s->setFieldText(AuthScreen::M3uName, QStringLiteral("Broken"));
    s->setFieldText(AuthScreen::M3uUrl, f.base() + "/lists/tv.m3u");
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->message().isEmpty(); }));
    // Only the prefix is compared, which leaves the rest of the wording free to change.
    EXPECT_TRUE(s->message().startsWith("Error: ")) << s->message().toStdString();
    EXPECT_EQ(s->messageKind(), "error");
    EXPECT_EQ(f.harness.router->currentPath(), "/auth");
    EXPECT_EQ(s->fields()[AuthScreen::M3uName], "Broken") << "the form keeps what was typed";
}

// What users type into the form, and providers that answer badly: a usable address is cleaned
// and stored, anything else ends in the import's own message. Only a link that downloads but holds
// no channel keeps its (empty) record, so it can be refreshed later.
TEST_F(AuthScreenTest, SavingOddAddressesAndBadProviders) {
    const QString port = QString::number(f.sim.port());
    // The first three addresses must all be stored as the plain base address: surrounding spaces,
    // a closing slash and "/player_api.php" are dropped, and a bare host and port gains its
    // scheme. A space between host and port is not repaired and ends in an error.
    const struct {
        bool xtream;
        QString address;
        const char* fault;
        QString storedUrl; // empty: the import fails and its message is shown
        const char* message;
        // How many records the attempt adds to those already stored, not the total.
        qsizetype keptRecords;
    } cases[] = {
        {true, "  " + f.base() + "/  ", "", f.base(), "", 1},
        {true, "127.0.0.1:" + port, "", f.base(), "", 1},
        {true, f.base() + "/player_api.php", "", f.base(), "", 1},
        {true, "http://127.0.0.1: " + port, "", "", "Error: ", 0},
        {true, f.base(), "player_api.php=884", "",
         "Error: Max connections reached or provider IP blocked (Error 884).", 0},
        {false, f.base() + "/lists/tv.m3u", "lists/tv.m3u=html", "",
         "Error: No channels found! The playlist might be empty or in an unsupported format.", 0},
    };
    for (const auto& c : cases) {
        const std::string label = c.address.toStdString() + " " + c.fault;
        // Faults stay set until cleared, so without this a case would also run under the fault of
        // the one before it.
        f.sim.faults().clear();
        f.sim.faults().parse(c.fault);
        // The cases share one database and each success leaves its record there: the fourth case
        // starts with 3 records and must still end with 3.
        const auto before = storetest::wait(f.db().getPlaylists()).size();
        // Fetched again for every case, since a successful save has left the screen.
        AuthScreen* s = open();
        s->selectTab(c.xtream ? 0 : 1);
        s->setFieldText(c.xtream ? AuthScreen::XtreamName : AuthScreen::M3uName, "Odd");
        s->setFieldText(c.xtream ? AuthScreen::XtreamServer : AuthScreen::M3uUrl, c.address);
        s->setFieldText(AuthScreen::XtreamUser, QStringLiteral("user"));
        s->setFieldText(AuthScreen::XtreamPassword, QStringLiteral("pass"));
        s->savePlaylist();
        if (c.storedUrl.isEmpty()) {
            ASSERT_TRUE(ScreenFixture::until([s] { return !s->message().isEmpty(); })) << label;
            EXPECT_TRUE(s->message().startsWith(c.message)) << label << s->message().toStdString();
            EXPECT_EQ(s->messageKind(), "error") << label;
            EXPECT_EQ(storetest::wait(f.db().getPlaylists()).size(), before + c.keptRecords)
                << label;
            EXPECT_EQ(f.harness.router->currentPath(), "/auth") << label;
        } else {
            ASSERT_TRUE(ScreenFixture::until([&] {
                return f.harness.router->currentPath() == "/";
            })) << label;
            const RecordList rows = storetest::wait(f.db().getPlaylists());
            ASSERT_EQ(rows.size(), before + c.keptRecords) << label;
            EXPECT_EQ(record::textOf(rows[0], "url"), c.storedUrl) << label;
        }
        // Moves the clock on between cases, as an error still on show would satisfy the next
        // failing case's wait at once.
        f.harness.clock.advance(6000);
    }
}

TEST_F(AuthScreenTest, DeleteDialogKeysAndWhereFocusLandsAfterwards) {
    f.addXtream(QStringLiteral("A"));
    f.addXtream(QStringLiteral("B"));
    f.addXtream(QStringLiteral("C"));
    AuthScreen* s = open();
    ASSERT_EQ(s->playlists()->count(), 3);
    walk(s, {{Qt::Key_Down, "open", 1},
             {Qt::Key_Down, "open", 2},
             {Qt::Key_Right, "edit", 2},
             {Qt::Key_Right, "delete", 2}});
    // Read from the list because the order in which the rows appear is not assumed.
    const QString lastName = s->playlists()->get(2).value("displayName").toString();
    press(s, Qt::Key_Return);
    EXPECT_EQ(s->dialog(), "delete");
    EXPECT_EQ(s->dialogText(), "Are you sure you want to delete \"" + lastName + "\"?");
    // The dialog has two choices, and focus stops at both ends instead of wrapping round.
    walk(s, {{Qt::Key_Up, "dialog", 0}, // "Delete" is first
             {Qt::Key_Down, "dialog", 1},
             {Qt::Key_Down, "dialog", 1},
             {Qt::Key_Left, "dialog", 1}});
    press(s, Qt::Key_Return); // Cancel
    EXPECT_EQ(s->dialog(), "");
    // Cancelling gives focus back to the button that opened the dialog.
    EXPECT_EQ(s->focusArea(), "delete");
    EXPECT_EQ(s->playlists()->count(), 3);

    // The first Return opens the dialog and the second confirms, which works because the dialog
    // starts on "Delete".
    press(s, Qt::Key_Return);
    press(s, Qt::Key_Return); // Delete
    EXPECT_EQ(s->playlists()->count(), 2) << "the row goes at once";
    // Focus moves later than the row disappears, so it is waited for. Row 2 of 3 is gone, which
    // leaves index 1 as the nearest row.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->focusArea() == "open"; }));
    EXPECT_EQ(s->focusIndex(), 1) << "the new last row";
    EXPECT_EQ(storetest::wait(f.db().getPlaylists()).size(), 2);

    // From "open" on row 1, this goes up to row 0, across to its "delete" button, then opens the
    // dialog and confirms. The remaining row moves up, so focus stays at index 0.
    press(s, Qt::Key_Up);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Return);
    press(s, Qt::Key_Return);
    ASSERT_TRUE(ScreenFixture::until([s] { return s->focusArea() == "open"; }));
    EXPECT_EQ(s->focusIndex(), 0);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Return);
    press(s, Qt::Key_Return);
    // With the last row gone, focus falls back to Sync Web, where it also starts when there are no
    // playlists.
    ASSERT_TRUE(ScreenFixture::until([s] { return s->focusArea() == "cardSync"; }));
    EXPECT_EQ(s->playlists()->count(), 0);
}

TEST_F(AuthScreenTest, ARefusedAccountWarnsAndKeepsItsStatusEvenOnCancel) {
    const qint64 id = f.addXtream(QStringLiteral("Blocked"));
    // A known expiry keeps the list's background status check away, so the check made on
    // opening is the only one that writes the row's status.
    storetest::wait(f.db().updatePlaylistExpDate(id, QStringLiteral("4102444800")));
    f.sim.faults().parse("player_api.php=403");
    AuthScreen* s = open();
    // Focus starts on the row's "open" button, so Return asks the provider about the account
    // before switching to it.
    press(s, Qt::Key_Return);
    ASSERT_TRUE(ScreenFixture::until([s] { return s->dialog() == "warning"; }));
    EXPECT_TRUE(s->dialogText().startsWith(
        "The provider server reported that \"Blocked\" may be inactive:\n\n"));
    EXPECT_TRUE(s->dialogText().contains("(HTTP 403)")) << s->dialogText().toStdString();
    EXPECT_TRUE(s->dialogText().endsWith("\n\nChannels and movies might not play."));
    press(s, Qt::Key_Escape); // Cancel
    EXPECT_EQ(s->dialog(), "");
    // The status found by the check stays on the row although the user backed out of opening it.
    EXPECT_EQ(s->playlists()->get(0).value("chipText").toString(), "EXPIRED / BLOCKED");
    EXPECT_EQ(f.harness.router->currentPath(), "/auth");

    // "Edit Account" fills the form from the row.
    press(s, Qt::Key_Return);
    ASSERT_TRUE(ScreenFixture::until([s] { return s->dialog() == "warning"; }));
    // Moves from the button focused at first to "Edit Account".
    press(s, Qt::Key_Right);
    press(s, Qt::Key_Return);
    EXPECT_EQ(s->focusArea(), "field");
    EXPECT_EQ(s->focusIndex(), AuthScreen::XtreamName);
    EXPECT_EQ(s->fields()[AuthScreen::XtreamServer], f.base());
    EXPECT_EQ(s->fields()[AuthScreen::XtreamUser], "user");
}

TEST_F(AuthScreenTest, OpeningAHealthyPlaylistSwitchesAndLeaves) {
    const qint64 first = f.addXtream(QStringLiteral("First"));
    f.addXtream(QStringLiteral("Second"));
    // Makes the first playlist active so that the switch to the second can be seen.
    storetest::wait(f.db().setActivePlaylistId(first));
    AuthScreen* s = open();
    // Finds the second playlist by id, whichever way the two rows are sorted. With two rows, 1 -
    // secondRow is the other one, which must carry the "opened" mark.
    const int secondRow = s->playlists()->get(0).value("id").toLongLong() == first ? 1 : 0;
    EXPECT_TRUE(s->playlists()->get(1 - secondRow).value("opened").toBool());
    s->openPlaylist(secondRow);
    ASSERT_TRUE(ScreenFixture::until([&] { return f.harness.router->currentPath() == "/"; }));
    const auto active = storetest::wait(f.db().getActivePlaylist());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(record::textOf(*active, "name"), "Second");
}

// The switch is told on the screen that comes, for its two seconds, whether the manager was
// opened from home or home starts anew after it.
TEST_F(AuthScreenTest, TheSwitchIsToldByTheScreenThatComes) {
    const qint64 first = f.addXtream(QStringLiteral("First"));
    const qint64 second = f.addXtream(QStringLiteral("Second"));
    storetest::wait(f.db().setActivePlaylistId(first));
    for (const bool fromHome : {true, false}) {
        SCOPED_TRACE(fromHome ? "pushed from home" : "home after it");
        f.harness.router->go(QStringLiteral("/"));
        RouterHarness::settle();
        if (fromHome) {
            // The playlist pill.
            f.harness.top<HomeScreen>()->activate(QStringLiteral("header"), 0);
        } else {
            f.harness.router->go(QStringLiteral("/auth"));
        }
        auto* s = f.harness.top<AuthScreen>();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(ScreenFixture::until(
            [s] { return s->pin() != "..." && !s->playlistPage().isEmpty() && !s->loading(); }));
        const QString name = fromHome ? "Second" : "First";
        const qint64 id = fromHome ? second : first;
        const int row = s->playlists()->get(0).value("id").toLongLong() == id ? 0 : 1;
        s->openPlaylist(row);
        ASSERT_TRUE(ScreenFixture::until([&] {
            auto* home = f.harness.top<HomeScreen>();
            return home && !home->message().isEmpty();
        }));
        auto* home = f.harness.top<HomeScreen>();
        EXPECT_EQ(home->message(), QStringLiteral("Switched to \"%1\"").arg(name));
        EXPECT_EQ(home->messageKind(), "success");
        f.harness.clock.advance(1900);
        EXPECT_FALSE(home->message().isEmpty());
        f.harness.clock.advance(200);
        EXPECT_TRUE(home->message().isEmpty());
    }
}

TEST_F(AuthScreenTest, SyncWebSaysWhatHappened) {
    const struct {
        const char* fault;
        const char* message;
    } cases[] = {
        {"", "Playlists are already up to date."},
        {"device/lookup=500",
         "Failed to sync. Please try again.\nThe web panel answered HTTP 500."},
        {"device/lookup=html",
         "Failed to sync. Please try again.\nThe web panel's answer could not be read."},
    };
    f.sim.panel().setPlaylists(QJsonArray());
    AuthScreen* s = open();
    for (const auto& c : cases) {
        f.sim.faults().clear();
        f.sim.faults().parse(c.fault);
        press(s, Qt::Key_Return); // Sync Web has the focus with no playlist
        EXPECT_TRUE(s->syncing());
        press(s, Qt::Key_Return); // a second press while it runs is ignored
        ASSERT_TRUE(ScreenFixture::until([s] { return !s->syncing(); })) << c.message;
        EXPECT_EQ(s->message(), c.message);
        EXPECT_EQ(s->playlists()->count(), 0) << c.message;
        EXPECT_EQ(f.harness.router->currentPath(), "/auth") << c.message;
        f.harness.clock.advance(7000);
    }
    // A panel that cannot be reached at all says so, with the network's own reason.
    storetest::wait(f.db().setSetting(QStringLiteral("web_panel_api_base"),
                                      QStringLiteral("http://127.0.0.1:1/api")));
    press(s, Qt::Key_Return);
    ASSERT_TRUE(ScreenFixture::until([s] { return !s->syncing(); }));
    EXPECT_TRUE(s->message().startsWith(
        "Failed to sync. Please try again.\nThe web panel could not be reached: "))
        << s->message().toStdString();
}

TEST_F(AuthScreenTest, APlaylistImportedBySyncWebBecomesActiveAndLeaves) {
    // The panel offers one playlist that the device does not have yet, so the sync has something
    // to import.
    f.sim.panel().setPlaylists(QJsonArray{
        QJsonObject{{"id", 41},
                    {"name", "From the panel"},
                    {"type", "m3u"},
                    {"url", f.base() + "/get.php?username=user&password=pass&type=m3u_plus"}}});
    AuthScreen* s = open();
    press(s, Qt::Key_Return); // Sync Web has the focus with no playlist
    ASSERT_TRUE(ScreenFixture::until([&] { return f.harness.router->currentPath() == "/"; }));
    const auto active = storetest::wait(f.db().getActivePlaylist());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(record::textOf(*active, "name"), "From the panel");
}

// Edit saves onto the playlist it opened: a new name is written in place without downloading
// anything; a new server address downloads the catalogue from there, and favourites, progress
// and hidden categories come along with the same playlist; an address that does not answer
// changes nothing and keeps the form for another try.
TEST_F(AuthScreenTest, EditSavesTheSamePlaylist) {
    auto& importer = f.harness.container.get<PlaylistImportNotifier>();
    ASSERT_TRUE(
        testsupport::awaitTask(importer.importXtream("Mine", "user", "pass", f.base(), {})));
    const qint64 id = *importer.lastImportedPlaylistId();
    storetest::wait(f.db().setActivePlaylistId(id));
    const RecordList live = storetest::wait(f.db().getChannelsByType("live", id));
    const RecordList movies = storetest::wait(f.db().getChannelsByType("movie", id));
    ASSERT_FALSE(live.isEmpty());
    ASSERT_FALSE(movies.isEmpty());
    const QString favourite = record::textOf(live[3], "name");
    const QString watched = record::textOf(movies[1], "name");
    const QString hiddenGroup = record::textOf(live[0], "group_title");
    storetest::wait(f.db().toggleFavorite(record::intOf(live[3], "id"), true));
    storetest::wait(f.db().updateWatchProgress(record::intOf(movies[1], "id"), 1200, 5400));
    storetest::wait(f.db().toggleCategoryVisibility("live", hiddenGroup, true));
    const auto userState = [&] {
        QStringList out;
        for (const Record& r : storetest::wait(f.db().getUserStateForPlaylist(id))) {
            out << record::textOf(r, "name") + ":" + record::textOf(r, "is_favorite") + ":" +
                       record::textOf(r, "progress_position");
        }
        out.sort();
        return out;
    };
    const QStringList before = userState();
    ASSERT_EQ(before, QStringList({favourite + ":1:0", watched + ":0:1200"}));
    const auto apiCalls = [](ProviderSim& sim) {
        return sim.requestLog().matching("/player_api.php").size();
    };

    AuthScreen* s = open();
    walk(s, {{Qt::Key_Right, "edit", 0}});
    press(s, Qt::Key_Return);
    EXPECT_EQ(s->focusArea(), "field");
    EXPECT_EQ(s->fields()[AuthScreen::XtreamServer], f.base());
    EXPECT_EQ(s->editingNotice(), "Editing \"Mine\": saving updates it");

    // Only the name: written in place, nothing asked of the provider.
    const auto callsBefore = apiCalls(f.sim);
    s->setFieldText(AuthScreen::XtreamName, "Renamed");
    s->setFocus("save", 0);
    press(s, Qt::Key_Return);
    ASSERT_TRUE(ScreenFixture::until([s] { return s->message() == "\"Renamed\" updated"; }));
    EXPECT_EQ(apiCalls(f.sim), callsBefore) << "nothing was downloaded again";
    RecordList rows = storetest::wait(f.db().getPlaylists());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(record::intOf(rows[0], "id"), id);
    EXPECT_EQ(record::textOf(rows[0], "name"), "Renamed");
    EXPECT_EQ(s->editingNotice(), "");
    EXPECT_EQ(s->fields(), QStringList(AuthScreen::FieldCount));
    EXPECT_EQ(s->focusArea(), "open");
    EXPECT_EQ(f.harness.router->currentPath(), "/auth");

    // The provider moved: the same catalogue from the new server, the user's data kept.
    ProviderSim moved({.liveCount = 30, .movieCount = 20, .seriesCount = 4});
    moved.start();
    const QString movedBase = QString::fromStdString(moved.baseUrl());
    f.harness.clock.advance(3000); // the last message goes
    s->editPlaylist(0);
    s->setFieldText(AuthScreen::XtreamServer, movedBase + "/");
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->message() == "\"Renamed\" updated"; }));
    EXPECT_GT(moved.requestLog().matching("/player_api.php").size(), 1u);
    rows = storetest::wait(f.db().getPlaylists());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(record::intOf(rows[0], "id"), id);
    EXPECT_EQ(record::textOf(rows[0], "url"), movedBase);
    EXPECT_EQ(userState(), before) << "favourites and progress survive the new address";
    EXPECT_TRUE(storetest::wait(f.db().getHiddenCategories("live", id)).contains(hiddenGroup));
    const RecordList moves = storetest::wait(f.db().getChannelsByType("live", id));
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_TRUE(record::textOf(moves[0], "stream_url").startsWith(movedBase));
    EXPECT_EQ(*storetest::wait(f.db().getActivePlaylistId()), id);

    // A server that does not answer: nothing changes, the form stays for a correction.
    f.harness.clock.advance(3000);
    s->editPlaylist(0);
    s->setFieldText(AuthScreen::XtreamServer, "http://127.0.0.1:1");
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->message().startsWith("Error: "); }));
    rows = storetest::wait(f.db().getPlaylists());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(record::textOf(rows[0], "url"), movedBase);
    EXPECT_EQ(userState(), before);
    EXPECT_NE(s->editingNotice(), "");
    EXPECT_EQ(s->fields()[AuthScreen::XtreamServer], "http://127.0.0.1:1");
    // Clear Fields ends the edit: the form adds again.
    s->clearFields();
    EXPECT_EQ(s->editingNotice(), "");
}

// A playlist added while another is current becomes the current one, and it is the one the web
// panel's id is written to.
TEST_F(AuthScreenTest, ANewPlaylistBecomesTheActiveOne) {
    const qint64 old = f.addXtream(QStringLiteral("Old"));
    storetest::wait(f.db().setActivePlaylistId(old));
    storetest::wait(f.db().updatePlaylistExpDate(old, "4102444800"));
    AuthScreen* s = open();
    s->setFieldText(AuthScreen::XtreamName, QStringLiteral("New"));
    s->setFieldText(AuthScreen::XtreamServer, f.base());
    s->setFieldText(AuthScreen::XtreamUser, QStringLiteral("user"));
    s->setFieldText(AuthScreen::XtreamPassword, QStringLiteral("pass"));
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([&] { return f.harness.router->currentPath() == "/"; }));
    const auto active = storetest::wait(f.db().getActivePlaylist());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(record::textOf(*active, "name"), "New");
    EXPECT_EQ(f.harness.container.get<ActivePlaylistNotifier>().playlist()->value("name"), "New");
    ASSERT_TRUE(ScreenFixture::until([&] {
        const auto row = storetest::wait(f.db().getPlaylist(record::intOf(*active, "id")));
        return row && !record::textOf(*row, "server_id").isEmpty();
    }));
    EXPECT_EQ(record::textOf(*storetest::wait(f.db().getPlaylist(old)), "server_id"), "");
}

// An M3U link is listed as one, with no expiry chip for a link that merely answers, even when
// the link carries an account.
TEST_F(AuthScreenTest, AnM3uLinkShowsItsOwnKindAndNoExpiry) {
    for (const QString& link : {f.base() + "/lists/tv.m3u",
                                f.base() + "/get.php?username=user&password=pass&type=m3u_plus"}) {
        AuthScreen* s = open();
        s->selectTab(1);
        s->setFieldText(AuthScreen::M3uName, QStringLiteral("Link"));
        s->setFieldText(AuthScreen::M3uUrl, link);
        s->savePlaylist();
        ASSERT_TRUE(ScreenFixture::until([&] { return f.harness.router->currentPath() == "/"; }));
        f.harness.clock.advance(6000);
    }
    AuthScreen* s = open();
    ASSERT_EQ(s->playlists()->count(), 2);
    ASSERT_TRUE(ScreenFixture::until([&] {
        const RecordList rows = storetest::wait(f.db().getPlaylists());
        return std::all_of(rows.cbegin(), rows.cend(), [](const Record& r) {
            return !record::textOf(r, "exp_date").isEmpty();
        });
    }));
    RouterHarness::settle();
    for (int row = 0; row < 2; ++row) {
        const Record shown = s->playlists()->get(row);
        EXPECT_EQ(shown.value("displayType").toString(), "M3U") << row;
        EXPECT_FALSE(shown.value("isXtream").toBool()) << row;
    }
    // The plain link answered: stored as such, and no chip for it.
    const Record plain = s->playlists()->get(1);
    EXPECT_EQ(plain.value("chipText").toString(), "");
    EXPECT_EQ(record::textOf(*storetest::wait(f.db().getPlaylist(plain.value("id").toLongLong())),
                             "exp_date"),
              "Active");
}

// The status of a link just saved is the import's answer: the list is downloaded once, not once
// more by the status check of the manager's next list.
TEST_F(AuthScreenTest, SavingAnM3uLinkDownloadsItOnce) {
    AuthScreen* s = open();
    s->selectTab(1);
    s->setFieldText(AuthScreen::M3uName, QStringLiteral("Link"));
    s->setFieldText(AuthScreen::M3uUrl, f.base() + "/lists/tv.m3u");
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([&] { return f.harness.router->currentPath() == "/"; }));
    open();
    RouterHarness::settle();
    const RecordList rows = storetest::wait(f.db().getPlaylists());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(record::textOf(rows[0], "exp_date"), "Active");
    EXPECT_EQ(f.sim.requestLog().matching("/lists/tv.m3u").size(), 1u);

    // A new address for it: its refresh is the one download, and its answer the status, also
    // when that equals the old address's status.
    s = open();
    s->editPlaylist(0);
    s->setFieldText(AuthScreen::M3uUrl, f.base() + "/playlist.m3u");
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([s] { return s->message() == "\"Link\" updated"; }));
    s = open();
    RouterHarness::settle();
    EXPECT_EQ(record::textOf(storetest::wait(f.db().getPlaylists())[0], "exp_date"), "Active");
    EXPECT_EQ(f.sim.requestLog().matching("/playlist.m3u").size(), 1u);

    // A link carrying an account is still checked at the account, which tells its expiry.
    s->editPlaylist(0);
    s->setFieldText(AuthScreen::M3uUrl, f.base() + "/get.php?username=user&password=pass");
    s->savePlaylist();
    ASSERT_TRUE(ScreenFixture::until([&] {
        const QString status = record::textOf(storetest::wait(f.db().getPlaylists())[0], "exp_date");
        return !status.isEmpty() && status.front().isDigit();
    }));
    EXPECT_EQ(f.sim.requestLog().matching("/get.php").size(), 1u);
}

TEST(AuthScreenStatus, WarningsMapToStatuses) {
    const struct {
        const char* warning;
        const char* status;
    } cases[] = {
        {"Account expired or access blocked by provider (HTTP 403).", "EXPIRED / BLOCKED"},
        {"Unauthorized (HTTP 401).", "EXPIRED / BLOCKED"},
        {"account expired", "EXPIRED / BLOCKED"},
        {"Playlist not found (HTTP 404).", "NOT FOUND (404)"},
        {"Server unreachable.", "INACTIVE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavedPlaylists::statusForWarning(c.warning), c.status) << c.warning;
    }
}
