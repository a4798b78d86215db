#include "core/app/AppContainer.h"

#include "core/utils/Clock.h"

AppContainer::AppContainer(Clock& clock, QObject* parent) : QObject(parent), m_clock(&clock) {}

AppContainer::~AppContainer() {
    // No event loop runs after this: delete holders now rather than later.
    m_destroying = true;
    m_holders.clear();
}
