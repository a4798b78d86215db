/*
 * Holds the current channel font size, starts reading the stored one on construction and writes
 * each new choice back. Both paths change the value through one setter, which signals only real
 * changes. A choice made while the read is pending takes precedence.
 */
#include "shared/channels/ChannelFontSizeNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/database/SettingKeys.h"

#include <QPointer>

ChannelFontSizeNotifier::ChannelFontSizeNotifier(AppContainer& container)
    : ChannelFontSizeNotifier(container.get<StoreAccess>().db()) {}

ChannelFontSizeNotifier::ChannelFontSizeNotifier(DatabaseHelper& store) : m_store(&store) {
    loadFromStorage();
}

QCoro::Task<> ChannelFontSizeNotifier::loadFromStorage() {
    // The notifier may be destroyed while the read is suspended; members may be touched afterwards
    // only if this pointer is still set.
    QPointer<ChannelFontSizeNotifier> self(this);
    auto read = m_store->getSetting(settingkeys::kChannelFontSize);
    const std::optional<QString> stored = co_await std::move(read);
    if (!self || m_chosen) {
        co_return;
    }
    if (stored && !stored->isEmpty()) {
        setState(ChannelFontSize::fromKey(*stored));
    }
}

QCoro::Task<> ChannelFontSizeNotifier::setFontSize(ChannelFontSize size) {
    // Marked before anything else, even if the size is unchanged, so a late read cannot undo the
    // choice.
    m_chosen = true;
    setState(size);
    auto write = m_store->setSetting(settingkeys::kChannelFontSize, size.key());
    co_await std::move(write);
}

void ChannelFontSizeNotifier::setFontSizeKey(const QString& key) {
    setFontSize(ChannelFontSize::fromKey(key));
}

void ChannelFontSizeNotifier::setState(ChannelFontSize size) {
    if (m_state == size) {
        return;
    }
    m_state = size;
    emit stateChanged();
}
