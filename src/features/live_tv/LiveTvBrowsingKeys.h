#pragma once

#include "core/ui/KeyPress.h"
#include "core/utils/Record.h"

#include <QString>

#include <optional>

class FocusListModel;
class LiveTvBrowsingHost;
class LiveTvHeart;
class LiveTvNotifier;
class LiveTvPlaying;
class LiveTvSearch;
class RecordListModel;
class Screen;

// The browsing view's key table and where its focus lands: the sidebar, the category pane, the
// search field and its clear button, the channel rows and the favourite button (the heart). Full
// screen has its own (LiveTvFullscreen). It moves the screen's focus through the kit's focus API
// and asks the rest of its host (LiveTvBrowsingHost).
//
// Focus areas: "sidebar" (GlobalSidebar::Entry), "categories" (one row per category), "search"
// (typing goes to the field), "clear" (present while the field has text), "channels" (one row
// per channel shown) and "favorite".
class LiveTvBrowsingKeys {
public:
    // The channel rows and the heart, areas the screen's actions move to as well.
    static inline const QString kChannelRows = QStringLiteral("channels");
    static inline const QString kFavorite = QStringLiteral("favorite");

    // What the table works with: the screen's focus, the host's rules, the state holder (the
    // categories), what plays, the search, the heart, the rows shown and the focus over them.
    struct Parts {
        Screen& focus;
        LiveTvBrowsingHost& host;
        LiveTvNotifier& liveTv;
        LiveTvPlaying& playing;
        LiveTvSearch& search;
        LiveTvHeart& heart;
        RecordListModel& channels;
        FocusListModel& categoryRows;
        FocusListModel& channelRows;
    };

    explicit LiveTvBrowsingKeys(Parts parts);

    // The key table while browsing; what it leaves goes to the screen-level rule.
    KeyResult handleKey(const KeyPress& key);

    [[nodiscard]] bool heartFocused() const;
    // The playing channel's row (the first when it is not shown), and the selected category's.
    [[nodiscard]] int rememberedChannelRow() const;
    [[nodiscard]] int rememberedCategoryRow() const;
    void focusCategoryPane();
    // The remembered channel row, else the search field when there are no rows.
    void focusChannelPane();
    // The remembered channel row, else the remembered category.
    void focusBrowsing();

    // The field's text submitted: the first result takes the focus.
    void submitSearch();
    // Empties the field, leaves the search and focuses the field.
    void clearSearch();

private:
    KeyResult handleSidebarKey(const KeyPress& key);
    KeyResult handleCategoryKey(const KeyPress& key);
    KeyResult handleSearchKey(const KeyPress& key);
    KeyResult handleClearKey(const KeyPress& key);
    KeyResult handleChannelKey(const KeyPress& key);
    KeyResult handleFavoriteKey(const KeyPress& key);
    // OK on the field: the on-screen keyboard typing at the caret, else the search submitted.
    void confirmSearch(const KeyPress& key);
    // The focus onto the heart, aimed at a row's channel (nullopt: the playing channel).
    void focusHeart(std::optional<Record> target);
    // Down from the field or its clear button: the first row, when there is one.
    void focusFirstRow();

    Screen& m_focus;
    LiveTvBrowsingHost& m_host;
    LiveTvNotifier& m_liveTv;
    LiveTvPlaying& m_playing;
    LiveTvSearch& m_search;
    LiveTvHeart& m_heart;
    RecordListModel& m_channels;
    FocusListModel& m_categoryRows;
    FocusListModel& m_channelRows;
};
