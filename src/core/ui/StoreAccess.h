#pragma once

#include "core/database/DatabaseHelper.h"

// The store a screen reads and writes, as a container holder so that screen tests can hand a
// screen their own store instead of the process-wide one.
class StoreAccess {
public:
    StoreAccess() : m_db(&DatabaseHelper::instance()) {}
    explicit StoreAccess(DatabaseHelper& db) : m_db(&db) {}

    [[nodiscard]] DatabaseHelper& db() const { return *m_db; }

private:
    DatabaseHelper* m_db;
};
