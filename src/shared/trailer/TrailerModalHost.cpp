#include "shared/trailer/TrailerModalHost.h"

#include "core/router/RouteCompletion.h"
#include "core/app/AppContainer.h"
#include "shared/trailer/TrailerPlayback.h"

#include <QSharedPointer>

TrailerModalHost::TrailerModalHost(AppContainer& container, QObject* parent)
    : QObject(parent), m_container(container) {}

TrailerModalHost::~TrailerModalHost() {
    // Closing releases the player now and lets a caller awaiting show() go on.
    close();
}

QCoro::Task<> TrailerModalHost::show(QString trailerReference, bool isSeries, QString streamUrl,
                                     QString name) {
    close();
    auto* modal = new TrailerModal(
        m_container.clock(), m_container.get<TrailerPlayback>(),
        {std::move(trailerReference), isSeries, std::move(streamUrl), std::move(name)}, this);
    m_modal = modal;
    // The wait is on a sender this call holds and that fires once: the modal is deleted right
    // after it closes, and the host's own signals fire again before a queued resumption lands.
    const auto done = QSharedPointer<RouteCompletion>::create();
    connect(modal, &TrailerModal::closed, this,
            [this, modal, finished = done.toWeakRef()] {
                onClosed(modal);
                if (const auto completion = finished.toStrongRef()) {
                    completion->finish({});
                }
            });
    emit modalChanged();
    modal->start();
    if (!done->isDone()) {
        co_await *done;
    }
}

KeyResult TrailerModalHost::handleKey(const KeyPress& key) {
    if (!m_modal) {
        return KeyResult::Unhandled;
    }
    return m_modal->handleKey(key);
}

void TrailerModalHost::close() {
    if (m_modal) {
        m_modal->close();
    }
}

void TrailerModalHost::onClosed(TrailerModal* modal) {
    if (m_modal == modal) {
        m_modal = nullptr;
        emit modalChanged();
    }
    modal->deleteLater();
}
