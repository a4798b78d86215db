#include "features/vod/VodDetailsScreen.h"

#include "shared/trailer/TrailerModalHost.h"

VodDetailsScreen::VodDetailsScreen(const ScreenContext& context, QString area, FavoriteWrite write,
                                   QObject* parent)
    : Screen(context, parent), m_area(std::move(area)), m_write(std::move(write)),
      m_isFavorite(record::intOf(context.arguments, QStringLiteral("is_favorite")) == 1) {}

void VodDetailsScreen::toggleFavorite() {
    const bool shown = m_isFavorite;
    m_isFavorite = !shown;
    emit isFavoriteChanged();
    // The holder flips what it is given: handing it the state shown before the press makes it
    // store exactly what the button shows now, however quickly the presses come.
    Record record = arguments();
    record.insert(QStringLiteral("is_favorite"), QVariant::fromValue<qint64>(shown ? 1 : 0));
    run(m_write(std::move(record)));
}

void VodDetailsScreen::handleBack() {
    navigateBack(m_area);
}

KeyResult VodDetailsScreen::handleKey(const KeyPress& key) {
    if (trailerModal().handleKey(key) == KeyResult::Handled) {
        return KeyResult::Handled;
    }
    if (key.isRepeat) {
        return KeyResult::Handled;
    }
    if (key.isBack()) {
        handleBack();
        return KeyResult::Handled;
    }
    return handleDetailsKey(key);
}
