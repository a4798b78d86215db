#pragma once

#include "core/ui/KeyPress.h"
#include "core/ui/OnScreenKeyboard.h"
#include "core/utils/Record.h"

#include <QString>

class FocusListModel;

// What the browsing view's key table (LiveTvBrowsingKeys) asks of the screen it belongs to: the
// rows shown, the kit's pieces a screen alone may use (the global sidebar, a focus step, the
// on-screen keyboard), and the screen's actions behind a row, Back and the heart. The focus itself
// is the kit's (Screen's public focus API).
class LiveTvBrowsingHost {
public:
    virtual ~LiveTvBrowsingHost() = default;

    // The channels the rows show: the category's, or the search's results.
    [[nodiscard]] virtual const RecordList& shownChannels() const = 0;
    // The global sidebar's table with Live TV as the current section.
    virtual KeyResult sidebarKey(const KeyPress& key) = 0;
    // One row up or down inside the focused list area, scrolled into view; false at its ends.
    virtual bool stepRow(FocusListModel& rows, const QString& area, int delta) = 0;
    // Focuses a row and scrolls it into view.
    virtual void focusRow(const QString& area, int row) = 0;
    // OK on a text field: the on-screen keyboard typing into `target` when OK should open it;
    // false when it should not (a real keyboard's Enter keeps its own meaning).
    virtual bool offerKeyboard(const KeyPress& key, OnScreenKeyboard::Target target) = 0;
    // A row chosen; each asks for the parental PIN first where the lock says so.
    virtual void selectCategoryRow(int row) = 0;
    virtual void selectChannelRow(int row) = 0;
    // Back by the screen's rule (the search first, then the previous screen).
    virtual void goBack() = 0;
    virtual void toggleFavorite() = 0;

protected:
    LiveTvBrowsingHost() = default;
    LiveTvBrowsingHost(const LiveTvBrowsingHost&) = default;
    LiveTvBrowsingHost& operator=(const LiveTvBrowsingHost&) = default;
};
