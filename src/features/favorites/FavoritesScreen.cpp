#include "features/favorites/FavoritesScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "features/favorites/FavoritesTexts.h"
#include "shared/channels/ChannelCategories.h"
#include "shared/media/MediaCardRules.h"
#include "shared/channels/ChannelFontSizeNotifier.h"
#include "core/router/RoutePaths.h"

#include <QDebug>

namespace {
using focusarea::kBack;
using focusarea::kClear;
using focusarea::kField;
using focusarea::kTab;

const QStringList kBrowseRoutes{routes::kMovies, routes::kSeries,
                                routes::kLiveTv};
} // namespace

FavoritesScreen::FavoritesScreen(const ScreenContext& context, QObject* parent)
    : MediaBrowserScreen(
          context,
          MediaBrowser::Texts{
              {favoritestexts::kMoviesSection, favoritestexts::kSeriesSection,
               favoritestexts::kLiveSection},
              {favoritestexts::kNoMovies, favoritestexts::kNoSeries, favoritestexts::kNoLive}},
          channelcategories::kFavorites, parent) {
    setFocus(kTab, 0);
    // The filter follows every edit at once: the lists are already in memory.
    connect(&m_filter, &TextFieldModel::textChanged, this, &FavoritesScreen::applyFilter);
    connect(browser(), &MediaBrowser::selectedTabChanged, this, &FavoritesScreen::settleFocus);
}

ChannelFontSizeNotifier* FavoritesScreen::fontSize() const {
    return &container().get<ChannelFontSizeNotifier>();
}

void FavoritesScreen::start() {
    run(loadFavorites());
}

QCoro::Task<> FavoritesScreen::loadFavorites() {
    const auto alive = aliveGuard();
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    QMap<QString, RecordList> favorites;
    try {
        auto read = container().get<StoreAccess>().db().getAllFavorites();
        favorites = co_await std::move(read);
    } catch (const std::exception& e) {
        // The lists stay empty, which shows the empty state.
        qCWarning(lcFavorites).noquote() << "[Favorites] cannot read the favourites:" << e.what();
    }
    if (!alive) {
        co_return;
    }
    m_movies = favorites.value(QStringLiteral("movies"));
    m_series = favorites.value(QStringLiteral("series"));
    m_live = favorites.value(QStringLiteral("live"));
    m_loading = false;
    emit loadingChanged();
    applyFilter();
    qCInfo(lcFavorites).noquote() << "[Favorites] loaded:" << m_movies.size() << "movies,"
                                  << m_series.size() << "series," << m_live.size() << "live";
    setFocus(kTab, 0);
}

RecordList FavoritesScreen::filtered(const RecordList& list) const {
    const QString needle = m_filter.text().trimmed().toLower();
    if (needle.isEmpty()) {
        return list;
    }
    RecordList kept;
    for (const Record& row : list) {
        if (record::textOf(row, QStringLiteral("name")).toLower().contains(needle) ||
            record::textOf(row, QStringLiteral("group_title")).toLower().contains(needle)) {
            kept << row;
        }
    }
    return kept;
}

void FavoritesScreen::applyFilter() {
    browser()->setLists(filtered(m_movies), filtered(m_series), filtered(m_live));
    settleFocus();
}

// ---------------------------------------------------------------------------------------------
// Keys

KeyResult FavoritesScreen::handleKey(const KeyPress& key) {
    const QString area = focusArea();
    if (area == kField) {
        return handleFieldKey(key);
    }
    if (key.isBack()) {
        return Screen::handleKey(key);
    }
    if (area == kBack || area == kClear) {
        return handleButtonKey(key);
    }
    return handleContentKey(key);
}

KeyResult FavoritesScreen::handleFieldKey(const KeyPress& key) {
    if (opensKeyboard(key)) {
        openKeyboard(OnScreenKeyboard::typingInto(m_filter));
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        leaveField();
        return KeyResult::Handled;
    case Qt::Key_Backspace:
        // An empty field has nothing to edit: Backspace is Back.
        if (m_filter.isEmpty()) {
            leaveField();
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Down:
        setFocus(kTab, browser()->selectedTabIndex());
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (m_filter.atStart() && backFocusable()) {
            setFocus(kBack, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Right:
        if (!m_filter.isEmpty()) {
            setFocus(kClear, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    default:
        // Typing, Space included, belongs to the field.
        return KeyResult::Unhandled;
    }
}

KeyResult FavoritesScreen::handleButtonKey(const KeyPress& key) {
    if (key.isSelect()) {
        if (!key.isRepeat) {
            activate(focusArea(), 0);
        }
        return KeyResult::Handled;
    }
    const bool onBack = focusArea() == kBack;
    switch (key.key) {
    case Qt::Key_Right:
        if (onBack) {
            setFocus(kField, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Left:
        if (!onBack) {
            setFocus(kField, 0);
            return KeyResult::Handled;
        }
        return KeyResult::Unhandled;
    case Qt::Key_Down:
        setFocus(kTab, browser()->selectedTabIndex());
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

void FavoritesScreen::leaveField() {
    if (backFocusable()) {
        setFocus(kBack, 0);
    } else {
        setFocus(kTab, browser()->selectedTabIndex());
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

void FavoritesScreen::activate(const QString& area, int index) {
    if (area == kClear) {
        clearFilter();
    } else {
        MediaBrowserScreen::activate(area, index);
    }
}

void FavoritesScreen::clearFilter() {
    m_filter.clear();
    setFocus(kField, 0);
}

void FavoritesScreen::browse(int which) {
    if (which >= 0 && which < kBrowseRoutes.size()) {
        run(router().push(kBrowseRoutes[which]), [](const QVariant&) {});
    }
}

void FavoritesScreen::removeCard(const QString& kind, int index) {
    const Record row = browser()->recordAt({kind, index});
    if (!row.isEmpty()) {
        run(removeFavorite(record::intOf(row, QStringLiteral("id")), kind));
    }
}

QCoro::Task<> FavoritesScreen::removeFavorite(qint64 id, QString kind) {
    // An id that is not a number names no row: there is nothing to remove.
    if (id == 0) {
        co_return;
    }
    const auto alive = aliveGuard();
    try {
        auto write = container().get<StoreAccess>().db().toggleFavorite(id, false);
        co_await std::move(write);
    } catch (const std::exception& e) {
        if (alive) {
            qCWarning(lcFavorites).noquote()
                << "[Favorites] cannot remove a favourite:" << e.what();
            showMessage(favoritestexts::kRemoveFailed, QStringLiteral("error"), 3000);
        }
        co_return;
    }
    if (!alive) {
        co_return;
    }
    RecordList* list = kind == MediaCardRules::kMovie    ? &m_movies
                       : kind == MediaCardRules::kSeries ? &m_series
                       : kind == MediaCardRules::kLive   ? &m_live
                                                         : nullptr;
    if (!list) {
        co_return;
    }
    list->removeIf([id](const Record& r) { return record::intOf(r, QStringLiteral("id")) == id; });
    applyFilter();
}
