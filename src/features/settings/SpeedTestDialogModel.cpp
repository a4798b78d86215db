/*
 * Builds the speed test dialog around a SpeedTestModel, whose changed signal keeps the start
 * button's label and action in step with the run.
 */
#include "features/settings/SpeedTestDialogModel.h"

#include "core/ui/QmlView.h"
#include "features/settings/SpeedTestModel.h"

SpeedTestDialogModel::SpeedTestDialogModel(DatabaseHelper& store, QObject* parent)
    : TvDialogModel(QStringLiteral("Internet Speed Test"), parent) {
    setIcon(QStringLiteral("speed"));
    auto* test = new SpeedTestModel(store, this);
    setBodyView(qmlView(QStringLiteral("features/settings/SpeedTestBody.qml")));
    setBodyModel(test);
    setButtonsInRow(true);
    // The row number is kept so the handler below can update this same button.
    const int start = addButton(
        test->buttonLabel(), [test] { test->start(); }, ButtonStyle::Primary, true);
    addButton(
        QStringLiteral("Close"), [this] { close(); }, ButtonStyle::Secondary);
    connect(test, &SpeedTestModel::changed, this, [this, test, start] {
        setRowTitle(start, test->buttonLabel());
        // An empty function takes the action away during a run; the next change after it puts
        // start() back.
        setButtonPressed(start, test->testing() ? std::function<void()>()
                                                : std::function<void()>([test] { test->start(); }));
    });
    connect(this, &TvDialogModel::closed, test, &SpeedTestModel::cancel);
}
