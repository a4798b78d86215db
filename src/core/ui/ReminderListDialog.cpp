/*
 * Builds a dialog with one option row for the reminder lead time and one row for each stored
 * reminder. The constructor makes the rows from the service's state at that moment; later the row
 * callbacks write to the service and then update their own row. The service is held by plain
 * pointer, so it has to outlive the dialog.
 */
#include "core/ui/ReminderListDialog.h"

#include "core/app/ReminderService.h"

#include <QDateTime>
#include <QLocale>

#include <memory>

namespace {

// The option texts follow this order, so an index into leadOptions() is also an index here: "5
// minutes before" sits at 2, and kLeadMinutes[2] is 5.
constexpr int kLeadMinutes[] = {1, 2, 5, 10, 15};

QString leadText(int minutes) {
    return minutes == 1 ? QStringLiteral("1 minute before")
                        : QStringLiteral("%1 minutes before").arg(minutes);
}

} // namespace

QStringList ReminderListDialog::leadOptions() {
    QStringList out;
    for (int minutes : kLeadMinutes) {
        out << leadText(minutes);
    }
    return out;
}

ReminderListDialog::ReminderListDialog(ReminderService& reminders, QObject* parent)
    : TvDialogModel(QStringLiteral("Reminders"), parent), m_reminders(&reminders) {
    setIcon(QStringLiteral("notifications_active"));
    m_leadRow = addOptionRow(
        QStringLiteral("Remind Me"), QStringLiteral("How long before a programme starts"),
        leadText(reminders.leadMinutes()), leadOptions(), [this](const QString& chosen) {
            const int at = leadOptions().indexOf(chosen);
            if (at < 0) {
                return;
            }
            m_reminders->setLeadMinutes(kLeadMinutes[at]);
            setOptionValue(m_leadRow, chosen);
        });
    const QList<Reminder> list = reminders.reminders();
    if (list.isEmpty()) {
        setMessage(QStringLiteral("No reminders. Set one on a coming programme in the guide."));
    }
    for (const Reminder& r : list) {
        const QString when =
            QLocale().toString(QDateTime::fromSecsSinceEpoch(r.start).toLocalTime(),
                               QStringLiteral("ddd d MMM, HH:mm"));
        // Copied because r refers into a list that ends with the constructor, while the callback
        // runs later.
        const qint64 id = r.id;
        const QString title = r.title;
        // The callback needs the row number, which is known only once the tile has been added; the
        // shared box is filled then.
        auto row = std::make_shared<int>(-1);
        *row = addClearActionTile(QStringLiteral("delete"), r.title,
                                  r.channelName + QStringLiteral("  ·  ") + when,
                                  [this, id, title, row] {
                                      m_reminders->remove(id);
                                      setRowTitle(*row, QStringLiteral("Removed: %1").arg(title));
                                  });
    }
}
