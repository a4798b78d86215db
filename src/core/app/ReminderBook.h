#pragma once

#include "core/utils/Record.h"

// What the guide asks of reminders: whether a programme has one, and setting or clearing it.
// The programme is a guide entry (title, start and stop times); the channel a channels row.
class ReminderBook {
public:
    virtual ~ReminderBook() = default;
    [[nodiscard]] virtual bool has(const Record& programme) const = 0;
    virtual void toggle(const Record& channel, const Record& programme) = 0;
};
