/*
 * Builds a warning dialog with a cancel and a confirm button and hands it to the caller to show.
 * The buttons only close the dialog, one of them with a marker value. A single handler on the
 * closed signal compares the result with that marker and runs the matching callback.
 */
#include "core/ui/ConfirmDialog.h"

#include <QVariant>

namespace {
const QString kConfirmed = QStringLiteral("confirmed");
} // namespace

std::unique_ptr<TvDialogModel> ConfirmDialog::create(const QString& title, const QString& question,
                                                     const QString& confirmLabel,
                                                     std::function<void()> onConfirm,
                                                     std::function<void()> onCancel) {
    auto model = std::make_unique<TvDialogModel>(title);
    // The callbacks below belong to the model itself, so they hold a plain pointer; ownership
    // leaves with the return value.
    TvDialogModel* d = model.get();
    d->setIcon(QStringLiteral("warning"));
    d->setTone(QStringLiteral("error"));
    d->setMessage(question);
    d->setButtonsInRow(true);
    d->addButton(
        QStringLiteral("Cancel"), [d] { d->close(); }, TvDialogModel::ButtonStyle::Secondary, true);
    d->addButton(
        confirmLabel, [d] { d->close(kConfirmed); }, TvDialogModel::ButtonStyle::Destructive);
    // Every way out goes through closed(): the choice is known only there.
    QObject::connect(
        d, &TvDialogModel::closed, d,
        [onConfirm = std::move(onConfirm), onCancel = std::move(onCancel)](const QVariant& result) {
            // Any result other than the marker counts as a cancel, and either callback may be
            // empty.
            if (result.toString() == kConfirmed) {
                if (onConfirm) {
                    onConfirm();
                }
            } else if (onCancel) {
                onCancel();
            }
        });
    return model;
}
