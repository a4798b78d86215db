#pragma once

#include "core/ui/TvDialogModel.h"

#include <QString>

#include <functional>
#include <memory>

// A question asked before something that cannot be undone, in the dialog kit: the question, a
// red button that does it and "Cancel". "Cancel" has the focus, so a second OK pressed out of
// habit never confirms; Back and the close button cancel too.
class ConfirmDialog {
public:
    ConfirmDialog() = delete;

    // `onConfirm` runs after the dialog closed; `onCancel` (optional) when it closed otherwise.
    [[nodiscard]] static std::unique_ptr<TvDialogModel>
    create(const QString& title, const QString& question, const QString& confirmLabel,
           std::function<void()> onConfirm, std::function<void()> onCancel = {});
};
