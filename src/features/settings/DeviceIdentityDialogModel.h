#pragma once

#include "core/ui/TvDialogModel.h"

#include <qcoro/qcorotask.h>

#include <functional>

class AppContainer;
class InfoRowsModel;

// "Device Identity & Web Portal": the web portal's page, this device's MAC and PIN for pairing,
// and when the panel last answered. The rows say "Loading..." until load() filled them.
class DeviceIdentityDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    // `onMacCopied` runs after "Copy MAC" put the MAC on the clipboard.
    explicit DeviceIdentityDialogModel(std::function<void()> onMacCopied,
                                       QObject* parent = nullptr);

    // Reads the rows from the store, the identity service and the panel; stops once the dialog
    // is gone.
    QCoro::Task<> load(AppContainer& container);

private:
    InfoRowsModel* m_info = nullptr;
    int m_portalRow = -1;
    int m_macRow = -1;
    int m_pinRow = -1;
    int m_syncRow = -1;
};
