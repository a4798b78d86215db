#pragma once

#include "core/services/CustomEpgService.h"

// The custom guide service screens and state holders read and sync, as a container holder: the
// composition root provides the process-wide one, screen tests a service of their own.
class GuideServiceAccess {
public:
    explicit GuideServiceAccess(CustomEpgService& guide) : m_guide(&guide) {}

    [[nodiscard]] CustomEpgService& guide() const { return *m_guide; }

private:
    CustomEpgService* m_guide;
};
