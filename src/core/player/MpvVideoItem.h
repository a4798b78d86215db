#pragma once

#include "core/player/MpvCore.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>
#include <mutex>

class MpvVideoController;
class UnifiedPlayerController;

// Draws a player's picture inside the scene through the engine's OpenGL render interface. The
// render context is made on the render thread at the first frame and freed there before the
// engine it draws can be destroyed. One item draws one player at a time.
class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)

public:
    // What the item and its renderer (on the render thread) share.
    struct Shared {
        std::mutex mutex;
        MpvVideoItem* item = nullptr; // cleared when the item goes
        std::atomic<qint64> framesRendered{0};
    };

    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    [[nodiscard]] QObject* player() const;
    void setPlayer(QObject* player);
    [[nodiscard]] int videoWidth() const;
    [[nodiscard]] int videoHeight() const;
    [[nodiscard]] QString subtitleText() const;
    // Frames drawn so far (read from any thread).
    [[nodiscard]] Q_INVOKABLE qint64 framesRendered() const;

    [[nodiscard]] Renderer* createRenderer() const override;
    // The engine the renderer should draw now; null when there is none.
    [[nodiscard]] MpvCorePtr currentCore() const;

signals:
    void playerChanged();
    void videoSizeChanged();
    void subtitleTextChanged();

private slots:
    void _renderContextCreated();
    void _renderContextDestroyed();
    void _checkGraphicsApi();

private:
    void _attach(MpvVideoController* controller);

    QPointer<UnifiedPlayerController> m_player;
    QPointer<MpvVideoController> m_controller;
    std::shared_ptr<Shared> m_shared;
    bool m_hasContext = false; // a context of ours counts towards the controller's
};
