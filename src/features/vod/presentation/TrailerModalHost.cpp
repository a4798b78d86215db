#include "features/vod/presentation/TrailerModalHost.h"

#include "core/ui/AppContainer.h"
#include "features/vod/presentation/TrailerPlayback.h"

#include <qcoro/qcorosignal.h>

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
        m_container.get<TrailerPlayback>(),
        {std::move(trailerReference), isSeries, std::move(streamUrl), std::move(name)}, this);
    m_modal = modal;
    connect(modal, &TrailerModal::closed, this, [this, modal] { onClosed(modal); });
    emit modalChanged();
    modal->start();
    if (modal->closing()) {
        co_return;
    }
    // Waits on the host rather than the modal: the modal is deleted right after it closes, and a
    // resumption queued on a deleted object would never arrive.
    const QPointer<TrailerModal> watched(modal);
    while (watched && !watched->closing()) {
        auto changed = qCoro(this, &TrailerModalHost::modalChanged);
        co_await std::move(changed);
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
