/*
 * Turns key presses and taps into focus moves and route pushes. Select and taps meet in
 * activate(), while other keys ask the browser for the next spot. The browser only works out
 * positions; the focus itself lives in the screen and changes through setFocus. A chosen card's
 * row is read from the browser, passes the parental guard, and is then mapped to a route by
 * MediaCardRules.
 */
#include "shared/media/MediaBrowserScreen.h"

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/router/AppRouter.h"
#include "core/ui/FocusAreas.h"
#include "shared/media/MediaCardRules.h"

MediaBrowserScreen::MediaBrowserScreen(const ScreenContext& context, MediaBrowser::Texts texts,
                                       QString liveCategory, QObject* parent)
    : Screen(context, parent), m_browser(std::move(texts)),
      m_parental(&context.container->get<StoreAccess>().db(), context.arguments),
      m_liveCategory(std::move(liveCategory)) {}

void MediaBrowserScreen::settleFocus() {
    const auto spot = m_browser.settle({focusArea(), focusIndex()});
    setFocus(spot.area, spot.index);
}

KeyResult MediaBrowserScreen::handleContentKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isSelect()) {
        // A held Select is swallowed without acting, so one long press cannot open a card
        // repeatedly.
        if (!key.isRepeat) {
            activate(area, focusIndex());
        }
        return KeyResult::Handled;
    }
    // Taken before the browser's step, because the field lies outside the tabs and cards.
    if (area == focusarea::kTab && key.is(Qt::Key_Up)) {
        setFocus(focusarea::kField, 0);
        return KeyResult::Handled;
    }
    if (const auto next = m_browser.step({area, focusIndex()}, key.key)) {
        setFocus(next->area, next->index);
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

void MediaBrowserScreen::activate(const QString& area, int index) {
    if (area == focusarea::kBack) {
        navigateBack();
    } else if (area == focusarea::kField) {
        setFocus(focusarea::kField, 0);
    } else if (area == focusarea::kTab) {
        setFocus(focusarea::kTab, index);
        m_browser.selectTabIndex(index);
    } else if (MediaBrowser::isCardArea(area)) {
        openCard(area, index);
    }
}

void MediaBrowserScreen::openCard(const QString& area, int index) {
    const Record row = m_browser.recordAt({area, index});
    // An empty row means no card at that spot; returning here leaves the focus where it was.
    if (row.isEmpty()) {
        return;
    }
    setFocus(area, index);
    if (area == MediaCardRules::kLive) {
        // The row is captured by value, so the action does not depend on the browser's lists at
        // the time it runs.
        m_parental.guard(*this, row, [this, row] { playLiveChannel(row); });
        return;
    }
    // The screen stays as it is underneath and is not reloaded on return.
    m_parental.guard(*this, row, [this, row, area] {
        // The area name doubles as the card kind; an unknown one gives no destination and nothing
        // is pushed.
        if (const auto to = MediaCardRules::destination(row, area)) {
            run(router().push(to->path, m_parental.handOver(to->arguments, row)),
                [](const QVariant&) {});
        }
    });
}

void MediaBrowserScreen::playLiveChannel(const Record& channel) {
    const auto to = MediaCardRules::liveChannel(channel, m_liveCategory);
    run(router().push(to.path, m_parental.handOver(to.arguments, channel)),
        [](const QVariant&) {});
}
