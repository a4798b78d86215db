#pragma once

#include "core/ui/TextFieldModel.h"
#include "shared/media/MediaBrowserScreen.h"
#include "shared/channels/ChannelFontSizeNotifier.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

// One search over movies, series and live channels as the user types: results grouped by kind
// with the same tabs, sections and grids as the favourites screen, quick category words before
// anything is typed, and on-screen Delete and Clear buttons for remotes without a keyboard.
//
// Focus areas:
//   "back"    the Back button (not in the compact header, where it is pointer only)
//   "field"   the search field; typing goes to the field
//   "delete", "clear"  the buttons beside the field, while it holds text
//   "tag"     the quick tags of the discovery view
//   "tab"     0 All, 1 Movies, 2 Series, 3 Live, while the field holds text
//   "movie", "series", "live"  result cards (see MediaBrowser)
class MasterSearchScreen : public MediaBrowserScreen {
    Q_OBJECT
    Q_PROPERTY(TextFieldModel* field READ field CONSTANT)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(QString noResultsText READ noResultsText NOTIFY queryChanged)
    Q_PROPERTY(QStringList quickTags READ quickTags CONSTANT)
    Q_PROPERTY(ChannelFontSizeNotifier* fontSize READ fontSize CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    static constexpr qint64 kDebounceMs = 150;
    static inline const QString kMovies = QStringLiteral("movies");
    static inline const QString kSeries = QStringLiteral("series");
    static inline const QString kLive = QStringLiteral("live");

    // The store's search: three lists under "movies", "series" and "live".
    using Search = std::function<QCoro::Task<QMap<QString, RecordList>>(QString text)>;

    explicit MasterSearchScreen(const ScreenContext& context, QObject* parent = nullptr);
    MasterSearchScreen(const ScreenContext& context, Search search, QObject* parent = nullptr);

    [[nodiscard]] TextFieldModel* field() { return &m_field; }
    [[nodiscard]] bool searching() const { return m_searching; }
    // The trimmed text of the field.
    [[nodiscard]] QString query() const { return m_field.text().trimmed(); }
    [[nodiscard]] QString noResultsText() const;
    [[nodiscard]] QStringList quickTags() const;
    [[nodiscard]] ChannelFontSizeNotifier* fontSize() const;

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // A tap or Select on an element: the same action either way. A channel opens Live TV full
    // screen on it, zapping through its category.
    Q_INVOKABLE void activate(const QString& area, int index) override;
    // Enter in the field (or the keyboard's search action).
    Q_INVOKABLE void submit();

signals:
    void searchingChanged();
    void queryChanged();

private:
    void onSearchChanged();
    QCoro::Task<> performSearch(QString text);
    void deleteCharacter();
    KeyResult handleFieldKey(const KeyPress& key);
    KeyResult handleHeaderButtonKey(const KeyPress& key);
    KeyResult handleTagKey(const KeyPress& key);
    void leaveField();
    void focusBelowHeader();
    void chooseTag(int index);
    void setSearching(bool searching);
    [[nodiscard]] bool hasResults() { return browser()->totalCount() > 0; }
    [[nodiscard]] bool backFocusable() { return !browser()->compact(); }

    Search m_search;
    TextFieldModel m_field;
    bool m_searching = false;
    int m_running = 0;
    Clock::TimerId m_debounce = 0;
};
