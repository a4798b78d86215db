#pragma once

#include "core/services/CustomEpgService.h"

// The custom guide service the settings screen syncs, as a container holder so that screen tests
// can hand it a service of their own instead of the process-wide one.
class GuideServiceAccess {
public:
    GuideServiceAccess() : m_guide(&CustomEpgService::instance()) {}
    explicit GuideServiceAccess(CustomEpgService& guide) : m_guide(&guide) {}

    [[nodiscard]] CustomEpgService& guide() const { return *m_guide; }

private:
    CustomEpgService* m_guide;
};
