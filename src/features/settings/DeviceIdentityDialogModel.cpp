/*
 * Shows pairing details in rows that begin with a loading text and are filled one after another.
 * load() reads the stored sync time, then the identity, then the portal page, and checks after
 * each wait that the dialog still exists. The copy button takes its text from the MAC row itself,
 * so the row is the only place this dialog keeps the address.
 */
#include "features/settings/DeviceIdentityDialogModel.h"

#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/database/SettingKeys.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/LumoraApiService.h"
#include "core/ui/QmlView.h"
#include "core/ui/TimeFormat.h"
#include "features/settings/InfoRowsModel.h"
#include "features/settings/SettingsScreen.h"
#include "features/settings/SettingsTexts.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>

namespace st = settingstexts;

DeviceIdentityDialogModel::DeviceIdentityDialogModel(std::function<void()> onMacCopied,
                                                     QObject* parent)
    : TvDialogModel(QStringLiteral("Device Identity & Web Portal"), parent),
      m_info(new InfoRowsModel(this)) {
    setIcon(QStringLiteral("public"));
    m_portalRow = m_info->add(QStringLiteral("Web Portal"), st::kLoading);
    m_macRow = m_info->add(QStringLiteral("Device MAC"), st::kLoading);
    m_pinRow = m_info->add(QStringLiteral("Device PIN / Key"), st::kLoading);
    m_syncRow = m_info->add(QStringLiteral("Remote Sync"), st::kLoading);
    setBodyView(qmlView(QStringLiteral("features/settings/InfoRowsBody.qml")));
    setBodyModel(m_info);
    setButtonsInRow(true);
    // The callback is moved into the button's handler and called without a check, so it must not
    // be empty. It also runs when there is no GUI application and nothing was copied.
    addButton(QStringLiteral("Copy MAC"), [this, onMacCopied = std::move(onMacCopied)] {
        if (auto* app = qGuiApp) {
            app->clipboard()->setText(m_info->value(m_macRow));
        }
        onMacCopied();
    });
    addButton(
        QStringLiteral("Close"), [this] { close(); }, ButtonStyle::Secondary, true);
}

QCoro::Task<> DeviceIdentityDialogModel::load(AppContainer& container) {
    // Each wait below can outlast the dialog, so this pointer is checked again after every one
    // before a row is written.
    const QPointer<DeviceIdentityDialogModel> alive(this);
    // The panel's last real answer, not whether it is thought to be there.
    auto readSync = container.get<StoreAccess>().db().getSetting(settingkeys::kWebPanelLastSync);
    const std::optional<QString> synced = co_await std::move(readSync);
    if (!alive) {
        co_return;
    }
    bool isNumber = false;
    // A missing setting becomes an empty text, which fails to parse. That case, other non-numeric
    // text, zero and negative values all show as never synced.
    const qint64 secs = synced.value_or(QString()).toLongLong(&isNumber);
    if (isNumber && secs > 0) {
        // The stored value is in seconds, not milliseconds, and the resulting date and time are in
        // the local time zone.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(secs);
        m_info->setValue(m_syncRow, st::lastSyncText(SettingsScreen::formatDate(at.date()) +
                                                     QStringLiteral(", ") +
                                                     container.get<TimeFormat>().text(at.time())));
    } else {
        m_info->setValue(m_syncRow, st::kNeverSynced);
    }
    auto readIdentity = container.get<DeviceIdentityService>().getIdentity();
    const PairingIdentity identity = co_await std::move(readIdentity);
    if (!alive) {
        co_return;
    }
    m_info->setValue(m_macRow, identity.mac);
    m_info->setValue(m_pinRow, identity.pin);
    // Read last, so the sync time, MAC and PIN are already on show while this answer is awaited.
    auto readPage = container.get<LumoraApiService>().playlistPageAddress();
    const QString page = co_await std::move(readPage);
    if (alive) {
        m_info->setValue(m_portalRow, page);
    }
}
