/*
 * Presents the service's due reminder as properties and turns the user's answer into an action. No
 * copy of the reminder is stored: each getter reads due() afresh, and the service's dueChanged is
 * passed on as changed() so that bindings read again. Switching answers the reminder first and
 * then starts a coroutine that looks up the channel and navigates; dismissing only answers it.
 */
#include "core/ui/ReminderNotice.h"

#include "core/app/AppContainer.h"
#include "core/app/ReminderService.h"
#include "core/router/RouteArguments.h"
#include "core/router/RoutePaths.h"
#include "core/ui/Navigator.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/LogCategories.h"
#include "core/utils/TvKeys.h"

#include <QDateTime>
#include <QDebug>

#include <memory>

namespace {

// Switching: the channel's row is read first, then Live TV opens full screen on it. The
// current Live TV (if that is what shows) leaves first, so one player plays, not two.
QCoro::Task<> reminderSwitch(ReminderService* reminders, Navigator* navigator, Reminder due) {
    // The service can be destroyed while the channel is being read, so it is tracked here and
    // checked again after the co_await.
    const QPointer<ReminderService> alive(reminders);
    auto read = reminders->channelOf(due);
    const std::optional<Record> channel = co_await std::move(read);
    if (!alive || !navigator) {
        co_return;
    }
    if (!channel) {
        qCInfo(lcGuide).noquote() << "[Guide] reminder's channel is no longer in the playlist";
        co_return;
    }
    if (navigator->currentPath() == routes::kLiveTv && navigator->canPop()) {
        navigator->pop();
    }
    qCInfo(lcGuide).noquote() << "[Guide] reminder switches to its channel";
    auto push = navigator->push(routes::kLiveTv, LiveTvRouteArguments::make(*channel));
    co_await std::move(push);
}

} // namespace

ReminderNotice::ReminderNotice(AppContainer& container)
    : ReminderNotice(container.get<ReminderService>(), nullptr) {
    // Set only on this path. The navigator stays null here and is looked up through the container
    // when the user switches.
    m_container = &container;
}

ReminderNotice::ReminderNotice(ReminderService& reminders, Navigator* navigator, QObject* parent)
    : QObject(parent), m_reminders(&reminders), m_navigator(navigator) {
    connect(m_reminders, &ReminderService::dueChanged, this, &ReminderNotice::changed);
}

bool ReminderNotice::isShown() const {
    return m_reminders->due().has_value();
}

QString ReminderNotice::title() const {
    const auto& due = m_reminders->due();
    return due ? due->title : QString();
}

QString ReminderNotice::channelName() const {
    const auto& due = m_reminders->due();
    return due ? due->channelName : QString();
}

QString ReminderNotice::timeText() const {
    const auto& due = m_reminders->due();
    if (!due) {
        return {};
    }
    // Without a container there is no TimeFormat to pass on, and the system clock stands in for
    // the container's below.
    const TimeFormat* format = m_container ? &m_container->get<TimeFormat>() : nullptr;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(due->start).toLocalTime();
    const QString at = TimeFormat::text(format, start.time());
    const qint64 now =
        (m_container ? m_container->clock().wallTime() : QDateTime::currentDateTime())
            .toSecsSinceEpoch();
    // The comparison is strict: for a 21:00 start, 20:59:59 gives "Starts at", while 21:00:00
    // exactly gives "Started at". The text is worked out when read, so a binding does not switch
    // wording by itself as the start passes.
    return (now < due->start ? QStringLiteral("Starts at %1") : QStringLiteral("Started at %1"))
        .arg(at);
}

KeyResult ReminderNotice::handleKey(const KeyPress& key) {
    if (!isShown()) {
        return KeyResult::Unhandled;
    }
    // A held key's repeats are swallowed without acting, so an OK already held down when the
    // notice appears does not answer it.
    if (TvKeys::isSelect(key.key) && !key.isRepeat) {
        switchToChannel();
    } else if (TvKeys::isBack(key.key) && !key.isRepeat) {
        dismiss();
    }
    // Every other key is kept: nothing underneath reacts while the question is up.
    return KeyResult::Handled;
}

void ReminderNotice::switchToChannel() {
    // Taken by value, unlike in the getters, because the reminder is still needed after
    // answerDue() has told the service it is dealt with.
    const auto due = m_reminders->due();
    if (!due) {
        return;
    }
    m_reminders->answerDue();
    Navigator* navigator =
        m_navigator ? m_navigator : (m_container ? m_container->router() : nullptr);
    // The continuations share ownership of the task, which keeps it beyond the end of this
    // function until one of them has run.
    auto task = std::make_shared<QCoro::Task<>>(reminderSwitch(m_reminders, navigator, *due));
    task->then([task] {},
               [task](const std::exception& error) {
                   qCWarning(lcGuide).noquote()
                       << "[Guide] reminder could not switch:" << QString::fromUtf8(error.what());
               });
}

void ReminderNotice::dismiss() {
    m_reminders->answerDue();
}
