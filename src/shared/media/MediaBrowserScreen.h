#pragma once

#include "core/ui/ParentalGate.h"
#include "core/ui/Screen.h"
#include "shared/media/MediaBrowser.h"

#include <QObject>
#include <QString>

// A screen whose lower half is a MediaBrowser (the favourites, search): what the keys do among
// its tabs and cards, and what choosing one opens. The screen keeps its own header (the field
// and the buttons beside it) and takes the elements it adds there in its own activate().
//
// Focus areas it answers: "back", "field", "tab" and the card areas (see MediaBrowser).
class MediaBrowserScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(MediaBrowser* browser READ browser CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The base of the favourites and search screens")

public:
    [[nodiscard]] MediaBrowser* browser() { return &m_browser; }

    // A tap or Select on an element: the same action either way. A screen that adds elements
    // takes those and leaves the rest to this one.
    Q_INVOKABLE virtual void activate(const QString& area, int index);

protected:
    // `liveCategory`: what Live TV zaps through once a channel card opens it; empty for the
    // channel's own category.
    MediaBrowserScreen(const ScreenContext& context, MediaBrowser::Texts texts,
                       QString liveCategory, QObject* parent);

    // The keys on a tab or card: Select acts, Up from a tab goes to the field, the arrows step as
    // the browser says.
    KeyResult handleContentKey(const KeyPress& key);
    // Keeps the focus on something that is still shown after the lists or the tab changed.
    void settleFocus();

private:
    void openCard(const QString& area, int index);
    void playLiveChannel(const Record& channel);

    MediaBrowser m_browser;
    ParentalGate m_parental;
    QString m_liveCategory;
};
