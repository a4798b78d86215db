#pragma once

#include "core/ui/TvDialogModel.h"

#include <QList>

class ReminderService;

// The reminders, for removing them and choosing how early they come: the lead time first, then
// one row per reminder (OK removes it; the row stays, marked, so the focus does not jump). A
// screen opens it with openDialog(std::make_unique<ReminderListDialog>(service)).
class ReminderListDialog : public TvDialogModel {
    Q_OBJECT

public:
    explicit ReminderListDialog(ReminderService& reminders, QObject* parent = nullptr);

    [[nodiscard]] static QStringList leadOptions();

private:
    ReminderService* m_reminders;
    int m_leadRow = -1;
};
