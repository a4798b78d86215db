#pragma once

#include "core/ui/KeyPress.h"
#include "shared/trailer/TrailerModal.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class AppContainer;

// Where a details screen keeps its trailer modal: at most one open at a time, drawn by
// TrailerModalView over the screen's view, and first to see the screen's keys while open.
//
//   // in the screen's key table, before anything else:
//   if (m_trailer.handleKey(key) == KeyResult::Handled) return KeyResult::Handled;
//   // the Trailer button:
//   m_trailer.show(reference, isSeries, streamUrl, name);
class TrailerModalHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(TrailerModal* modal READ modal NOTIFY modalChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Kept by the details screens")

public:
    explicit TrailerModalHost(AppContainer& container, QObject* parent = nullptr);
    ~TrailerModalHost() override;

    [[nodiscard]] TrailerModal* modal() const { return m_modal; }
    [[nodiscard]] bool isOpen() const { return m_modal != nullptr; }

    // Opens the modal for the item (replacing one already open); completes when it has closed.
    QCoro::Task<> show(QString trailerReference, bool isSeries, QString streamUrl, QString name);
    // The open modal's key table; Unhandled when none is open.
    KeyResult handleKey(const KeyPress& key);
    // Closes the open modal (the screen is leaving).
    void close();

signals:
    void modalChanged();

private:
    void onClosed(TrailerModal* modal);

    AppContainer& m_container;
    QPointer<TrailerModal> m_modal;
};
