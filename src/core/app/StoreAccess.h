#pragma once

#include "core/database/DatabaseHelper.h"

// The store screens and state holders read and write, as a container holder: the composition
// root provides the process-wide one, screen tests a store of their own.
class StoreAccess {
public:
    explicit StoreAccess(DatabaseHelper& db) : m_db(&db) {}

    [[nodiscard]] DatabaseHelper& db() const { return *m_db; }

private:
    DatabaseHelper* m_db;
};
