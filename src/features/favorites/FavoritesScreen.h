#pragma once

#include "core/ui/TextFieldModel.h"
#include "shared/media/MediaBrowserScreen.h"
#include "shared/channels/ChannelFontSizeNotifier.h"

#include <QObject>
#include <qcoro/qcorotask.h>

class ChannelFontSizeNotifier;

// Everything marked as favourite, read once when the screen opens: tabs with counts that follow
// a text filter, "All" sections with carousels, grids per kind, and removal from a card's heart
// that edits the screen's own copy rather than reading the store again.
//
// Focus areas:
//   "back"    the Back button (not in the compact header, where it is pointer only)
//   "field"   the filter field; typing goes to the field
//   "clear"   the filter's clear button, while the filter holds text
//   "tab"     0 All, 1 Movies, 2 Series, 3 Live
//   "movie", "series", "live"  cards, by position in their list (see MediaBrowser)
class FavoritesScreen : public MediaBrowserScreen {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(TextFieldModel* filter READ filter CONSTANT)
    Q_PROPERTY(ChannelFontSizeNotifier* fontSize READ fontSize CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    explicit FavoritesScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] TextFieldModel* filter() { return &m_filter; }
    [[nodiscard]] ChannelFontSizeNotifier* fontSize() const;

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // A tap or Select on an element: the same action either way. A channel opens Live TV full
    // screen on it, zapping through the favourites.
    Q_INVOKABLE void activate(const QString& area, int index) override;
    // The heart on a card (pointer only).
    Q_INVOKABLE void removeCard(const QString& kind, int index);
    // The empty state's buttons: 0 movies, 1 series, 2 live TV.
    Q_INVOKABLE void browse(int which);
    Q_INVOKABLE void clearFilter();

signals:
    void loadingChanged();

private:
    QCoro::Task<> loadFavorites();
    QCoro::Task<> removeFavorite(qint64 id, QString kind);
    // The records whose name or category holds the trimmed filter text, ignoring case.
    [[nodiscard]] RecordList filtered(const RecordList& list) const;
    KeyResult handleFieldKey(const KeyPress& key);
    KeyResult handleButtonKey(const KeyPress& key);
    void leaveField();
    void applyFilter();
    [[nodiscard]] bool backFocusable() { return !browser()->compact(); }

    TextFieldModel m_filter;
    bool m_loading = true;
    RecordList m_movies;
    RecordList m_series;
    RecordList m_live;
};
