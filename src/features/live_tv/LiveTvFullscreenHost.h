#pragma once

#include "core/utils/Record.h"

#include <QString>

#include <functional>

class FocusListModel;

// What Live TV's full screen asks of the screen it belongs to, and nothing more: the list it
// zaps through, the way a channel is played (through the parental gate), Back, the heart, and
// where the focus goes. The screen's focus itself is the kit's (Screen's public focus API).
class LiveTvFullscreenHost {
public:
    virtual ~LiveTvFullscreenHost() = default;

    // The channels zapping and the drawer go through: the list shown.
    [[nodiscard]] virtual const RecordList& shownChannels() const = 0;
    // Every way to play a channel goes through this (the PIN first for a locked category).
    virtual void playChannel(const Record& channel) = 0;
    // Back by the screen's rule (the drawer first, then browsing or the previous screen).
    virtual void goBack() = 0;
    virtual void toggleFavorite() = 0;
    // Focuses a row and scrolls it into view.
    virtual void focusRow(const QString& area, int row) = 0;
    // One row up or down inside the focused list area, scrolled into view; false at its ends.
    virtual bool stepRow(FocusListModel& rows, const QString& area, int delta) = 0;
    // Leaving full screen: the remembered channel row, else the remembered category.
    virtual void focusBrowsing() = 0;
    // A focus move once the view has had time to show what it lands on; a later one replaces it.
    virtual void focusLater(qint64 delayMs, std::function<void()> move) = 0;
    virtual void cancelFocusLater() = 0;

protected:
    LiveTvFullscreenHost() = default;
    LiveTvFullscreenHost(const LiveTvFullscreenHost&) = default;
    LiveTvFullscreenHost& operator=(const LiveTvFullscreenHost&) = default;
};
