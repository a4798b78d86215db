/*
 * Fills a dialog with one card per option and ties each card's action to one shared callback.
 */
#include "features/settings/OptionsDialogModel.h"

OptionsDialogModel::OptionsDialogModel(const QString& title, const QString& subtitle,
                                       const QString& icon,
                                       const QList<settingstexts::Option>& options,
                                       const QString& current,
                                       std::function<void(const QString&)> onChoose,
                                       QObject* parent)
    : TvDialogModel(title, parent) {
    setSubtitle(subtitle);
    setIcon(icon);
    for (const settingstexts::Option& option : options) {
        // Options are compared by value, not title; if none equals `current`, no card is marked.
        const bool selected = option.value == current;
        addOptionCard(
            option.title, option.subtitle, selected,
            [this, onChoose, value = option.value] {
                // The lambda holds its own copy of the value, because `options` is only borrowed
                // during construction.
                onChoose(value);
                close();
            },
            selected);
    }
}
