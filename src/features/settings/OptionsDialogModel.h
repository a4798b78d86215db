#pragma once

#include "core/ui/TvDialogModel.h"
#include "features/settings/SettingsTexts.h"

#include <functional>

// A choice among option cards, the current one marked and focused; choosing one hands its value
// to `onChoose` and closes the dialog.
class OptionsDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    OptionsDialogModel(const QString& title, const QString& subtitle, const QString& icon,
                       const QList<settingstexts::Option>& options, const QString& current,
                       std::function<void(const QString&)> onChoose, QObject* parent = nullptr);
};
