/*
 * Builds a ready dialog for one of two questions and routes each button press to a single callback
 * as an index. The index counts buttons within the given kind, so its meaning changes with it: 0
 * is Delete when deleting but Cancel in the warning.
 */
#include "features/playlist/PlaylistQuestionDialog.h"

#include "features/playlist/PlaylistManagerTexts.h"

std::unique_ptr<TvDialogModel> PlaylistQuestionDialog::build(Kind kind, const QString& message,
                                                             std::function<void(int)> choose) {
    const bool isDelete = kind == Kind::Delete;
    auto dialog = std::make_unique<TvDialogModel>(isDelete ? playlisttexts::kDeleteTitle
                                                           : playlisttexts::kWarningTitle);
    dialog->setIcon(isDelete ? QStringLiteral("delete") : QStringLiteral("warning"));
    dialog->setTone(isDelete ? QStringLiteral("error") : QStringLiteral("accent"));
    dialog->setMessage(message);
    dialog->setCardWidth(760);
    using Style = TvDialogModel::ButtonStyle;
    // The inner lambda copies `choose`, so the handlers stay valid after build() has returned and
    // its parameter is gone.
    const auto button = [&choose](int index) { return [choose, index] { choose(index); }; };
    if (isDelete) {
        dialog->addButton(playlisttexts::kDeleteButton, button(0), Style::Destructive);
        dialog->addButton(playlisttexts::kCancel, button(1), Style::Secondary);
    } else {
        dialog->setButtonsInRow(true);
        dialog->addButton(playlisttexts::kCancel, button(0), Style::Secondary);
        dialog->addButton(playlisttexts::kEditAccount, button(1), Style::Secondary);
        dialog->addButton(playlisttexts::kSwitchAnyway, button(2), Style::Primary);
    }
    return dialog;
}
