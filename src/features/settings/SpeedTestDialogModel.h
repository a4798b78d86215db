#pragma once

#include "core/ui/TvDialogModel.h"

class DatabaseHelper;

// "Internet Speed Test": the measurement's figures above a start button that reads what the test
// is doing and does nothing while it runs. Closing the dialog stops a run in progress.
class SpeedTestDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    explicit SpeedTestDialogModel(DatabaseHelper& store, QObject* parent = nullptr);
};
