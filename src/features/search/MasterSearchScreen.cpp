/*
 * Runs the search screen: it turns typing, quick tags and submits into searches, shows the results
 * through m_browser and moves the focus by key. An edit restarts a debounce timer that ends in
 * _performSearch, while submit and chooseTag cancel that timer and search at once. Searches can
 * overlap, so each one compares its own text with the current query before it touches the results.
 * handleKey sends a key to the handler of the focused area, and these handlers leave the effect of
 * a press to activate. Cards open only through m_parental.guard.
 */
#include "features/search/MasterSearchScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "shared/media/MediaCardRules.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "features/search/SearchTexts.h"

#include <QDebug>

namespace {
using focusarea::kBack;
using focusarea::kClear;
using focusarea::kDelete;
using focusarea::kField;
// Areas are compared as strings, so this name must differ from the shared ones and from the card
// areas, or handleKey would pick the wrong handler.
const QString kTag = QStringLiteral("tag");
using focusarea::kTab;
} // namespace

// Delegates with a search on the application's database. The container pointer is captured rather
// than the context, which is a reference that may not outlast this call.
MasterSearchScreen::MasterSearchScreen(const ScreenContext& context, QObject* parent)
    : MasterSearchScreen(
          context,
          [container = context.container](QString text) {
              return container->get<StoreAccess>().db().masterSearch(std::move(text));
          },
          parent) {}

// Takes the search as a function, so the screen itself does not depend on where results come from.
MasterSearchScreen::MasterSearchScreen(const ScreenContext& context, Search search, QObject* parent)
    : Screen(context, parent), m_search(std::move(search)),
      m_browser(MediaBrowser::Texts{
          {searchtexts::kMoviesSection, searchtexts::kSeriesSection, searchtexts::kLiveSection},
          {searchtexts::kNoMovies, searchtexts::kNoSeries, searchtexts::kNoLive}}),
      m_parental(&context.container->get<StoreAccess>().db(), context.arguments) {
    setFocus(kField, 0);
    connect(&m_field, &TextFieldModel::textChanged, this, &MasterSearchScreen::_onSearchChanged);
    // A change of tab can take away the card that had the focus, so the focus is settled again
    // each time.
    connect(&m_browser, &MediaBrowser::selectedTabChanged, this, &MasterSearchScreen::settleFocus);
}

// Gives the browser the present focus and adopts the spot it answers with. Also needed after new
// results, when the old index may no longer exist.
void MasterSearchScreen::settleFocus() {
    const auto spot = m_browser.settle({focusArea(), focusIndex()});
    setFocus(spot.area, spot.index);
}

ChannelFontSizeNotifier* MasterSearchScreen::fontSize() const {
    return &container().get<ChannelFontSizeNotifier>();
}

QString MasterSearchScreen::noResultsText() const {
    return searchtexts::kNoResults.arg(query());
}

QStringList MasterSearchScreen::quickTags() const {
    return searchtexts::kQuickTags;
}

// Nothing is loaded up front; searches begin with the first edit or tag.
void MasterSearchScreen::start() {}

// ---------------------------------------------------------------------------------------------
// Searching

void MasterSearchScreen::_onSearchChanged() {
    // Cancelled before anything else, so that neither a newer text nor an emptied field is
    // followed by a search for the old text.
    cancelTimer(m_debounce);
    emit queryChanged();
    const QString text = query();
    if (text.isEmpty()) {
        // Back to discovery at once; searches still on their way are dropped when they land.
        m_browser.setLists({}, {}, {});
        setSearching(false);
        // Tabs and cards go away with the results, so a focus there has to return to the field; a
        // focus on a header button is left alone.
        if (focusArea() == kTab || MediaBrowser::isCardArea(focusArea())) {
            setFocus(kField, 0);
        }
        return;
    }
    // The text is captured now, and any further edit cancels this timer, so a burst of typing ends
    // in one search for its last text.
    m_debounce = startTimer(kDebounceMs, [this, text] {
        m_debounce = 0;
        run(_performSearch(text));
    });
}

// The text is taken by value because it is compared with the query after the wait, when the
// caller's string may be gone.
QCoro::Task<> MasterSearchScreen::_performSearch(QString text) {
    if (!isShown() || text.isEmpty()) {
        co_return;
    }
    // Taken before the wait: the screen can be destroyed while the search runs, and no member may
    // be touched until the guard has been checked.
    const auto alive = aliveGuard();
    ++m_running;
    setSearching(true);
    QMap<QString, RecordList> found;
    bool ok = false;
    try {
        // The call itself is inside the try too, so a search that throws before its first wait is
        // handled like one that fails later.
        auto search = m_search(text);
        found = co_await std::move(search);
        ok = true;
    } catch (const std::exception& e) {
        // The previous results stay; nothing is reported.
        if (alive) {
            qCWarning(lcSearch).noquote() << "[Search] the search failed:" << e.what();
        }
    }
    if (!alive) {
        co_return;
    }
    --m_running;
    // A search the user has typed past must not replace what belongs to the newer text.
    const bool current = text == query();
    if (current && ok) {
        m_browser.setLists(found.value(kMovies), found.value(kSeries), found.value(kLive));
        settleFocus();
        qCInfo(lcSearch).noquote() << "[Search] results:" << m_browser.count(MediaCardRules::kMovie)
                                   << "movies," << m_browser.count(MediaCardRules::kSeries)
                                   << "series," << m_browser.count(MediaCardRules::kLive) << "live";
    }
    // An outdated search turns the indicator off only if it is the last one running. With "ab" and
    // "abc" both under way, "ab" landing first leaves it on, and "abc" landing turns it off even
    // if "ab" is still out.
    if (current || m_running == 0) {
        setSearching(false);
    }
}

void MasterSearchScreen::setSearching(bool searching) {
    if (m_searching != searching) {
        m_searching = searching;
        emit searchingChanged();
    }
}

// Moves the focus out of the field first, then searches without waiting for the timer. With an
// empty field only the focus moves.
void MasterSearchScreen::submit() {
    const QString text = query();
    if (hasResults()) {
        setFocus(kTab, m_browser.selectedTabIndex());
    } else {
        leaveField();
    }
    if (!text.isEmpty()) {
        // The pending search would ask for the same text again.
        cancelTimer(m_debounce);
        run(_performSearch(text));
    }
}

void MasterSearchScreen::_deleteCharacter() {
    // Every edit reaches _onSearchChanged through the field's change signal.
    m_field.backspace();
}

void MasterSearchScreen::chooseTag(int index) {
    if (index < 0 || index >= searchtexts::kQuickTags.size()) {
        return;
    }
    const QString tag = searchtexts::kQuickTags.at(index);
    m_field.setText(tag);
    // The tab row is shown from now on; the results follow under it.
    setFocus(kTab, m_browser.selectedTabIndex());
    // Setting the text above has started the debounce timer through _onSearchChanged; without this
    // the tag would be searched twice.
    cancelTimer(m_debounce);
    run(_performSearch(tag));
}

// ---------------------------------------------------------------------------------------------
// Keys

KeyResult MasterSearchScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    // The field comes before the general Back rule, because Escape and Back there leave the field
    // instead of the screen.
    if (area == kField) {
        return handleFieldKey(key);
    }
    if (key.is(Qt::Key_Escape) || key.is(Qt::Key_Back)) {
        // A held key is consumed without effect, so one long press does not go back several times.
        if (!key.isRepeat) {
            navigateBack();
        }
        return KeyResult::Handled;
    }
    if (area == kBack || area == kDelete || area == kClear) {
        return handleHeaderButtonKey(key);
    }
    if (area == kTag) {
        return handleTagKey(key);
    }
    return handleContentKey(key);
}

KeyResult MasterSearchScreen::handleFieldKey(const KeyPress& key) {
    switch (key.key) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        leaveField();
        return KeyResult::Handled;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        _deleteCharacter();
        return KeyResult::Handled;
    case Qt::Key_Down:
        focusBelowHeader();
        return KeyResult::Handled;
    case Qt::Key_Left:
        // Left leaves the field only from the start of the text; elsewhere it stays unhandled, so
        // the field can use it.
        if (m_field.atStart() && backFocusable()) {
            setFocus(kBack, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (!m_field.isEmpty()) {
            setFocus(kDelete, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (opensKeyboard(key)) {
            openKeyboard(OnScreenKeyboard::typingInto(m_field, [this] { submit(); }));
        } else {
            submit();
        }
        return KeyResult::Handled;
    default:
        // Typing, Space included, belongs to the field.
        return KeyResult::Unhandled;
    }
}

KeyResult MasterSearchScreen::handleHeaderButtonKey(const KeyPress& key) {
    const QString area = focusArea();
    // Backspace and Delete act as a press on the delete button, so deleting can go on after the
    // focus has moved there from the field.
    const bool deleting = area == kDelete && (key.is(Qt::Key_Backspace) || key.is(Qt::Key_Delete));
    if (key.isSelect() || deleting) {
        // Holding Delete keeps deleting; other buttons act once per press.
        if (!key.isRepeat || area == kDelete) {
            activate(area, 0);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Left:
        if (area == kDelete) {
            setFocus(kField, 0);
        } else if (area == kClear) {
            setFocus(kDelete, 0);
        } else {
            return KeyResult::Unhandled;
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (area == kBack) {
            setFocus(kField, 0);
        } else if (area == kDelete) {
            setFocus(kClear, 0);
        } else {
            return KeyResult::Unhandled;
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (hasResults()) {
            setFocus(kTab, m_browser.selectedTabIndex());
        } else if (area == kBack && query().isEmpty()) {
            setFocus(kTag, 0);
        } else {
            return KeyResult::Unhandled;
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult MasterSearchScreen::handleTagKey(const KeyPress& key) {
    const int i = focusIndex();
    if (key.isSelect()) {
        if (!key.isRepeat) {
            activate(kTag, i);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        setFocus(kField, 0);
        return KeyResult::Handled;
    case Qt::Key_Left:
        // The row does not wrap: at either end the key is left unhandled and the focus stays.
        if (i > 0) {
            setFocusIndex(i - 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (i + 1 < searchtexts::kQuickTags.size()) {
            setFocusIndex(i + 1);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult MasterSearchScreen::handleContentKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isSelect()) {
        if (!key.isRepeat) {
            activate(area, focusIndex());
        }
        return KeyResult::Handled;
    }
    // Up from the tabs leads to the header, which the browser knows nothing of, so it is caught
    // before step is asked.
    if (area == kTab && key.is(Qt::Key_Up)) {
        setFocus(kField, 0);
        return KeyResult::Handled;
    }
    if (const auto next = m_browser.step({area, focusIndex()}, key.key)) {
        setFocus(next->area, next->index);
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

// Below the header: the tabs when there are results, the quick tags while nothing is typed.
void MasterSearchScreen::focusBelowHeader() {
    if (hasResults()) {
        setFocus(kTab, m_browser.selectedTabIndex());
    } else if (query().isEmpty()) {
        setFocus(kTag, 0);
    }
}

// Picks the first target that is usable: the back button if it can take the focus, else the tabs
// when there is text, else the quick tags.
void MasterSearchScreen::leaveField() {
    if (backFocusable()) {
        setFocus(kBack, 0);
    } else if (!query().isEmpty()) {
        setFocus(kTab, m_browser.selectedTabIndex());
    } else {
        setFocus(kTag, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

void MasterSearchScreen::activate(const QString& area, int index) {
    if (area == kBack) {
        navigateBack();
    } else if (area == kField) {
        setFocus(kField, 0);
    } else if (area == kDelete) {
        setFocus(kDelete, 0);
        _deleteCharacter();
        // Once the last character is gone the focus returns to the field, since Right in an empty
        // field does not lead to this button either.
        if (m_field.isEmpty()) {
            setFocus(kField, 0);
        }
    } else if (area == kClear) {
        m_field.clear();
        setFocus(kField, 0);
    } else if (area == kTag) {
        chooseTag(index);
    } else if (area == kTab) {
        setFocus(kTab, index);
        m_browser.selectTabIndex(index);
    } else if (MediaBrowser::isCardArea(area)) {
        const Record row = m_browser.recordAt({area, index});
        // An empty record means that no card is at this index, so neither the focus nor the route
        // changes.
        if (row.isEmpty()) {
            return;
        }
        setFocus(area, index);
        if (area == MediaCardRules::kLive) {
            m_parental.guard(*this, row, [this, row] { _playLiveChannel(row); });
            return;
        }
        // The screen stays as it is underneath and is not reloaded on return.
        m_parental.guard(*this, row, [this, row, area] {
            if (const auto to = MediaCardRules::destination(row, area)) {
                run(router().push(to->path, m_parental.handOver(to->arguments, row)),
                    [](const QVariant&) {});
            }
        });
    }
}

// Called from the guard's callback in activate; handOver is given the channel along with the
// route's arguments.
void MasterSearchScreen::_playLiveChannel(const Record& channel) {
    const auto to = MediaCardRules::_playLiveChannel(channel);
    run(router().push(to.path, m_parental.handOver(to.arguments, channel)),
        [](const QVariant&) {});
}
