/*
 * Keeps the active playlist's reminders in memory, sorted by start, and raises one due notice at a
 * time. User actions change the list first and write to the database in the background, with id 0
 * marking an entry whose write has not returned. Playlist changes reload the list, and guide
 * changes move reminders along with their programmes. Changes to the list or the lead time end in
 * schedule(), which picks the due reminder, drops ended ones and sets the single timer again.
 */
#include "core/app/ReminderService.h"

#include "core/app/ActivePlaylistNotifier.h"
#include "core/app/AppContainer.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/ReminderRules.h"
#include "core/app/StoreAccess.h"
#include "core/database/CatalogueColumns.h"
#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/services/CustomEpgService.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <algorithm>
#include <memory>

namespace {

// However far off the next notice is, the service looks again this often: the wall clock may
// jump (a suspend, a time zone or daylight-saving change) while a timer waits.
constexpr qint64 kLongestWaitMs = 60'000;
// One day. Both a newly set lead and one read from the store are clamped to it.
constexpr int kLongestLeadMinutes = 24 * 60;

} // namespace

ReminderService::ReminderService(AppContainer& container)
    : ReminderService(container.get<StoreAccess>().db(),
                      &container.get<GuideServiceAccess>().guide(), container.clock()) {
    // The delegated constructor has already started a load; one started here takes a newer ticket
    // and replaces it.
    connect(&container.get<ActivePlaylistNotifier>(), &ActivePlaylistNotifier::stateChanged, this,
            [this] { launch(reload()); });
}

ReminderService::ReminderService(DatabaseHelper& db, CustomEpgService* guide, Clock& clock,
                                 QObject* parent)
    : QObject(parent), m_db(&db), m_guide(guide), m_clock(&clock) {
    if (guide) {
        connect(guide, &CustomEpgService::guideChanged, this, [this] { launch(followGuide()); });
    }
    launch(reload());
}

ReminderService::~ReminderService() {
    m_clock->cancel(m_timer);
}

qint64 ReminderService::nowSecs() const {
    return m_clock->wallTime().toSecsSinceEpoch();
}

// Matches on the exact start and the title, and gives -1 for a programme without usable times.
int ReminderService::indexOf(const Record& programme) const {
    const auto times = reminderrules::programmeTimes(programme);
    if (!times) {
        return -1;
    }
    const QString title = programme.value(QStringLiteral("title")).toString();
    for (int i = 0; i < m_reminders.size(); ++i) {
        const Reminder& r = m_reminders.at(i);
        if (r.start == times->start && reminderrules::sameTitle(r.title, title)) {
            return i;
        }
    }
    return -1;
}

bool ReminderService::has(const Record& programme) const {
    return indexOf(programme) >= 0;
}

void ReminderService::toggle(const Record& channel, const Record& programme) {
    if (const int at = indexOf(programme); at >= 0) {
        remove(m_reminders.at(at).id);
        return;
    }
    const auto times = reminderrules::programmeTimes(programme);
    // A programme that has already ended gets no reminder, but one that is still running does, and
    // schedule() can make it due at once.
    if (!times || times->stop <= nowSecs()) {
        return;
    }
    Reminder r;
    r.playlistId = record::intOf(channel, columns::kPlaylistId);
    // A channel record without a playlist id of its own counts as part of the active playlist.
    if (r.playlistId <= 0) {
        r.playlistId = m_playlistId;
    }
    r.channelId = record::intOf(channel, columns::kId);
    r.channelName = record::textOf(channel, columns::kName);
    r.tvgId = record::textOf(channel, columns::kTvgId);
    r.title = programme.value(QStringLiteral("title")).toString().trimmed();
    r.start = times->start;
    r.stop = times->stop;
    // Shown at once; the store's id arrives with the write.
    m_reminders.append(r);
    // schedule() takes the first due entry it meets, so this order announces the earliest
    // programme first.
    std::stable_sort(m_reminders.begin(), m_reminders.end(),
                     [](const Reminder& a, const Reminder& b) { return a.start < b.start; });
    emit remindersChanged();
    launch(store(r));
    schedule();
}

QCoro::Task<> ReminderService::store(Reminder reminder) {
    const QPointer<ReminderService> self(this);
    DatabaseHelper* db = m_db;
    auto add = db->addReminder(reminder);
    const qint64 id = co_await std::move(add);
    if (!self) {
        co_return;
    }
    // The list may have been sorted again or replaced during the wait, so the entry is found by
    // its values and not by a remembered position.
    const auto same = [&reminder](const Reminder& r) {
        return r.id == 0 && r.start == reminder.start && r.channelId == reminder.channelId &&
               r.title == reminder.title;
    };
    const auto it = std::find_if(m_reminders.begin(), m_reminders.end(), same);
    if (it == m_reminders.end()) {
        // Cleared again before the write landed.
        auto drop = db->removeReminder(id);
        co_await std::move(drop);
        co_return;
    }
    it->id = id;
    // m_due is a separate copy. Without the new id, answering the notice would not delete the
    // stored row.
    if (m_due && same(*m_due)) {
        m_due->id = id;
    }
}

void ReminderService::remove(qint64 id) {
    const auto it = std::find_if(m_reminders.begin(), m_reminders.end(),
                                 [id](const Reminder& r) { return r.id == id; });
    if (it == m_reminders.end()) {
        return;
    }
    m_reminders.erase(it);
    emit remindersChanged();
    // With id 0 there is no known row to delete yet; store() removes it once the write returns and
    // the entry is gone.
    if (id > 0) {
        launch(m_db->removeReminder(id));
    }
    if (m_due && m_due->id == id) {
        m_due.reset();
        emit dueChanged();
    }
    // Clearing the notice makes room for another reminder that is already due.
    schedule();
}

void ReminderService::answerDue() {
    if (!m_due) {
        return;
    }
    // Copied before the reset, since its values are still needed to find the list entry and the
    // stored row.
    const Reminder answered = *m_due;
    m_due.reset();
    const auto it = std::find(m_reminders.begin(), m_reminders.end(), answered);
    if (it != m_reminders.end()) {
        m_reminders.erase(it);
        emit remindersChanged();
    }
    if (answered.id > 0) {
        launch(m_db->removeReminder(answered.id));
    }
    emit dueChanged();
    schedule();
}

void ReminderService::setLeadMinutes(int minutes) {
    // Clamping before the comparison means that 2000 becomes 1440, and setting it again writes
    // nothing.
    minutes = std::clamp(minutes, 0, kLongestLeadMinutes);
    if (minutes == m_leadMinutes) {
        return;
    }
    m_leadMinutes = minutes;
    launch(m_db->setSetting(settingkeys::kReminderLeadMinutes, QString::number(minutes)));
    // A longer lead can make a waiting reminder due right now.
    schedule();
}

QCoro::Task<> ReminderService::reload() {
    const QPointer<ReminderService> self(this);
    const quint64 ticket = ++m_loads;
    DatabaseHelper* db = m_db;
    auto readId = db->getActivePlaylistId();
    const std::optional<qint64> playlistId = co_await std::move(readId);
    auto readLead = db->getSetting(settingkeys::kReminderLeadMinutes);
    const std::optional<QString> lead = co_await std::move(readLead);
    QList<Reminder> reminders;
    if (playlistId) {
        auto read = db->getReminders(*playlistId);
        reminders = co_await std::move(read);
    }
    // Only the newest load may apply its result: once load 2 has started, load 1 is dropped even
    // if it finishes first. This keeps a slow read of the previous playlist from replacing the
    // current one.
    if (!self || ticket != m_loads) {
        co_return;
    }
    bool ok = false;
    const int minutes = lead ? lead->toInt(&ok) : 0;
    // A missing or non-numeric setting leaves `ok` false and gives the default; a stored 0 is
    // valid and means no lead.
    m_leadMinutes = ok ? std::clamp(minutes, 0, kLongestLeadMinutes) : kDefaultLeadMinutes;
    m_playlistId = playlistId.value_or(0);
    // Set while the read was on its way: keep those whose write the read did not see yet.
    for (const Reminder& r : std::as_const(m_reminders)) {
        const bool read = std::any_of(reminders.cbegin(), reminders.cend(), [&r](const auto& s) {
            return s.start == r.start && s.channelId == r.channelId && s.title == r.title;
        });
        // Entries with an id are left out because the store's answer decides about them, as are
        // entries of another playlist.
        if (r.id == 0 && r.playlistId == m_playlistId && !read) {
            reminders.append(r);
        }
    }
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const Reminder& a, const Reminder& b) { return a.start < b.start; });
    m_reminders = reminders;
    // Withdraws the notice when its reminder is no longer in the list, for example after a
    // playlist switch.
    if (m_due && !m_reminders.contains(*m_due)) {
        m_due.reset();
        emit dueChanged();
    }
    emit remindersChanged();
    schedule();
}

QCoro::Task<> ReminderService::followGuide() {
    if (!m_guide) {
        co_return;
    }
    bool moved = false;
    // The loop holds references into m_reminders and does not suspend. A co_await added inside it
    // would let other methods change the list under them.
    for (Reminder& r : m_reminders) {
        const Record channel{{columns::kName, r.channelName}, {columns::kTvgId, r.tvgId}};
        // Two days around the start hold its whole local day whatever the zone.
        const auto programmes =
            m_guide->getEpgForChannelBetween(channel, r.start - 86'400, r.start + 86'400);
        if (!programmes) {
            continue;
        }
        const auto times = reminderrules::follow(r, *programmes);
        // No result means the programme did not move or was not found; either way the reminder
        // keeps its times.
        if (!times) {
            continue;
        }
        qCInfo(lcGuide).noquote() << "[Guide] reminder follows its programme to" << times->start;
        r.start = times->start;
        r.stop = times->stop;
        if (r.id > 0) {
            launch(m_db->moveReminder(r.id, r.start, r.stop));
        }
        moved = true;
    }
    if (moved) {
        // Sorted only after the loop, since moving entries during it could skip or repeat some.
        std::stable_sort(m_reminders.begin(), m_reminders.end(),
                         [](const Reminder& a, const Reminder& b) { return a.start < b.start; });
        emit remindersChanged();
        schedule();
    }
}

// The reminder is taken by value so that it lives in the coroutine for the whole read, whatever
// the caller does with its own.
QCoro::Task<std::optional<Record>> ReminderService::channelOf(Reminder reminder) {
    DatabaseHelper* db = m_db;
    auto read = db->getReminderChannel(reminder);
    co_return co_await std::move(read);
}

// Can be called at any time: it cancels the pending timer and works everything out again from the
// current time.
void ReminderService::schedule() {
    m_clock->cancel(m_timer);
    m_timer = 0;
    const qint64 now = nowSecs();
    const qint64 lead = qint64(m_leadMinutes) * 60;
    QList<qint64> over;
    std::optional<qint64> next;
    for (const Reminder& r : std::as_const(m_reminders)) {
        switch (reminderrules::dueState(r, now, lead)) {
        case reminderrules::Due::Over:
            // Its programme ended while nobody could be told (the app was closed).
            if (!(m_due && *m_due == r)) {
                over << r.id;
            }
            break;
        case reminderrules::Due::Now:
            // Further due reminders wait here until the current notice is cleared, which runs
            // schedule() again. A notice already showing stays after its programme ends, until it
            // is answered.
            if (!m_due) {
                m_due = r;
                qCInfo(lcGuide).noquote() << "[Guide] reminder due";
                emit dueChanged();
            }
            break;
        case reminderrules::Due::NotYet:
            next = std::min(next.value_or(r.start - lead), r.start - lead);
            break;
        }
    }
    if (!over.isEmpty()) {
        // Ids are collected first because erasing inside the loop above would break its iteration.
        // Entries still at id 0 stay until their write returns, and a later pass removes them.
        m_reminders.erase(
            std::remove_if(m_reminders.begin(), m_reminders.end(),
                           [&over](const Reminder& r) { return r.id > 0 && over.contains(r.id); }),
            m_reminders.end());
        for (qint64 id : std::as_const(over)) {
            if (id > 0) {
                launch(m_db->removeReminder(id));
            }
        }
        emit remindersChanged();
    }
    // No timer runs for an empty list; adding a reminder or reloading calls schedule() again.
    if (m_reminders.isEmpty()) {
        return;
    }
    // A notice 90 seconds away waits 60 seconds, then 30. When nothing is upcoming, the longest
    // wait still applies, so ended reminders get cleared.
    const qint64 wait =
        next ? std::clamp((*next - now) * 1000, qint64(1000), kLongestWaitMs) : kLongestWaitMs;
    m_timer = m_clock->start(wait, this, [this] {
        // This timer has fired, so its id is forgotten before schedule() cancels whatever m_timer
        // holds.
        m_timer = 0;
        schedule();
    });
}

void ReminderService::launch(QCoro::Task<> task) {
    // The callbacks share ownership of the task, so the task object outlives this call. A failure
    // is only logged, and the change already made in memory stays.
    auto held = std::make_shared<QCoro::Task<>>(std::move(task));
    held->then([held] {},
               [held](const std::exception& error) {
                   qCWarning(lcGuide).noquote()
                       << "[Guide] reminder not saved:" << QString::fromUtf8(error.what());
               });
}
