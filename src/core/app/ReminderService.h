#pragma once

#include "core/app/ReminderBook.h"
#include "core/database/Reminder.h"
#include "core/utils/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class AppContainer;
class CustomEpgService;
class DatabaseHelper;

// The active playlist's reminders: kept in the store, mirrored here so the guide can ask about
// any programme at once, and watched on the clock so that the one due is offered (the notice
// over every screen shows it). It lives in the application layer because it follows the active
// playlist and the guide's announcements, and because both the guide screen and that notice
// reach the same one through the container.
class ReminderService : public QObject, public ReminderBook {
    Q_OBJECT

public:
    static constexpr int kDefaultLeadMinutes = 1;

    // On the container's store, guide and clock; follows the active playlist and guide changes.
    explicit ReminderService(AppContainer& container);
    ReminderService(DatabaseHelper& db, CustomEpgService* guide, Clock& clock,
                    QObject* parent = nullptr);
    ~ReminderService() override;

    [[nodiscard]] bool has(const Record& programme) const override;
    void toggle(const Record& channel, const Record& programme) override;

    // Earliest first.
    [[nodiscard]] const QList<Reminder>& reminders() const { return m_reminders; }
    void remove(qint64 id);

    // The reminder whose notice is up, if any.
    [[nodiscard]] const std::optional<Reminder>& due() const { return m_due; }
    // The notice was answered (switched or dismissed): the reminder has done its work.
    void answerDue();

    [[nodiscard]] int leadMinutes() const { return m_leadMinutes; }
    // Stores the choice and applies it to what is waiting.
    void setLeadMinutes(int minutes);

    // Reads the active playlist's reminders and the lead time again.
    QCoro::Task<> reload();
    // After a guide refresh: reminders whose programme moved follow it.
    QCoro::Task<> followGuide();

    // The channels row to open for a reminder.
    QCoro::Task<std::optional<Record>> channelOf(Reminder reminder);

signals:
    void remindersChanged();
    void dueChanged();

private:
    // Runs a store task without awaiting it; a failure is logged, never lost silently.
    void launch(QCoro::Task<> task);
    QCoro::Task<> store(Reminder reminder);
    // Offers the reminder that is due, drops those that are over, and wakes up for the next.
    void schedule();
    [[nodiscard]] qint64 nowSecs() const;
    [[nodiscard]] int indexOf(const Record& programme) const;

    DatabaseHelper* m_db;
    QPointer<CustomEpgService> m_guide;
    Clock* m_clock;
    qint64 m_playlistId = 0;
    int m_leadMinutes = kDefaultLeadMinutes;
    QList<Reminder> m_reminders;
    std::optional<Reminder> m_due;
    Clock::TimerId m_timer = 0;
    // Orders reloads: a read that started earlier never overwrites a later one.
    quint64 m_loads = 0;
};
