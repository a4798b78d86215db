#pragma once

#include "core/ui/TvDialogModel.h"
#include "features/settings/ParentalPinFlow.h"

#include <functional>

// "Parental Control & Security": the lock and "Block 18+" switches, and changing or resetting
// the PIN. Turning the lock off, changing and resetting the PIN each take the current PIN first,
// or any of them would undo the lock. "Block 18+" is usable only with the lock on.
class ParentalDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(bool on)> setLock;
        std::function<void(bool on)> setBlockAdult;
        std::function<void(QString pin)> changePin;
        std::function<void()> resetPin;
    };

    // `reopened`: shown again after the lock moved, so the focus stays on the lock's row
    // instead of going to "Done".
    ParentalDialogModel(bool lockOn, bool blockAdult, bool reopened, ParentalPinFlow pins,
                        Actions actions, QObject* parent = nullptr);

private:
    Actions m_actions;
};
