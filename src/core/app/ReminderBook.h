#pragma once

#include "core/utils/Record.h"

// The reminders the user set on programmes of the guide, as the guide screen asks of them: whether
// a programme has one, and setting or removing one. A programme record carries its channel's id,
// its "title" and its "start_timestamp"/"stop_timestamp" (seconds since the epoch).
class ReminderBook {
public:
    virtual ~ReminderBook() = default;

    [[nodiscard]] virtual bool has(const Record& programme) const = 0;
    // Sets a reminder for `programme` on `channel`, or removes the one it has.
    virtual void toggle(const Record& channel, const Record& programme) = 0;

protected:
    ReminderBook() = default;
    ReminderBook(const ReminderBook&) = default;
    ReminderBook& operator=(const ReminderBook&) = default;
};
