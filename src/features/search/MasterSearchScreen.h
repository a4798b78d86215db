#pragma once

#include "core/ui/ParentalGate.h"
#include "core/ui/Screen.h"
#include "core/ui/TextFieldModel.h"
#include "shared/media/MediaBrowser.h"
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
class MasterSearchScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(TextFieldModel* field READ field CONSTANT)
    Q_PROPERTY(MediaBrowser* browser READ browser CONSTANT)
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
    [[nodiscard]] MediaBrowser* browser() { return &m_browser; }
    [[nodiscard]] bool searching() const { return m_searching; }
    // The trimmed text of the field.
    [[nodiscard]] QString query() const { return m_field.text().trimmed(); }
    [[nodiscard]] QString noResultsText() const;
    [[nodiscard]] QStringList quickTags() const;
    [[nodiscard]] ChannelFontSizeNotifier* fontSize() const;

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // A tap or Select on an element: the same action either way.
    Q_INVOKABLE void activate(const QString& area, int index);
    // A live channel: Live TV opens full screen on it, zapping through its category.
    void _playLiveChannel(const Record& channel);
    // Enter in the field (or the keyboard's search action).
    Q_INVOKABLE void submit();

    void _onSearchChanged();
    QCoro::Task<> _performSearch(QString text);
    void _deleteCharacter();

signals:
    void searchingChanged();
    void queryChanged();

private:
    KeyResult handleFieldKey(const KeyPress& key);
    KeyResult handleHeaderButtonKey(const KeyPress& key);
    KeyResult handleTagKey(const KeyPress& key);
    KeyResult handleContentKey(const KeyPress& key);
    void leaveField();
    void focusBelowHeader();
    void settleFocus();
    void chooseTag(int index);
    void setSearching(bool searching);
    [[nodiscard]] bool hasResults() const { return m_browser.totalCount() > 0; }
    [[nodiscard]] bool backFocusable() const { return !m_browser.compact(); }

    Search m_search;
    TextFieldModel m_field;
    MediaBrowser m_browser;
    ParentalGate m_parental;
    bool m_searching = false;
    int m_running = 0;
    Clock::TimerId m_debounce = 0;
};
