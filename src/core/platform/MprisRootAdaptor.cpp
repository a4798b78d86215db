/*
 * Passes Raise() on to the callback given at construction; an empty callback is skipped.
 */
#include "core/platform/MprisRootAdaptor.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* exported, std::function<void()> raise)
    : QDBusAbstractAdaptor(exported), m_raise(std::move(raise)) {}

void MprisRootAdaptor::Raise() {
    if (m_raise) {
        m_raise();
    }
}
