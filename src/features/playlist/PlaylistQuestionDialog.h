#pragma once

#include "core/ui/TvDialogModel.h"

#include <QString>

#include <functional>
#include <memory>

// The manager's two questions about a playlist, as dialogs for its screen to open: deleting it
// (Delete, Cancel, one above the other) and opening it although its account check warned
// (Cancel, Edit Account, Switch Anyway, in a row). `choose` gets the button's index.
class PlaylistQuestionDialog {
public:
    enum class Kind { Delete, Warning };
    [[nodiscard]] static std::unique_ptr<TvDialogModel> build(Kind kind, const QString& message,
                                                              std::function<void(int)> choose);
};
