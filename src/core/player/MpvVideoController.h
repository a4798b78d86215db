#pragma once

#include "core/player/MpvCore.h"

#include <QObject>
#include <QString>

// The player's video surface: which engine a view draws, the picture's display size and the text
// subtitle currently shown. Owned by the player; views only read it.
class MpvVideoController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)

public:
    explicit MpvVideoController(MpvCorePtr core, QObject* parent = nullptr);

    [[nodiscard]] MpvCorePtr core() const { return m_core; }
    [[nodiscard]] int videoWidth() const { return m_videoWidth; }
    [[nodiscard]] int videoHeight() const { return m_videoHeight; }
    [[nodiscard]] QString subtitleText() const { return m_subtitleText; }
    [[nodiscard]] bool hasRenderContext() const { return m_renderContexts > 0; }

    void setVideoSize(int width, int height);
    void setSubtitleText(const QString& text);
    // Drops the engine: views stop drawing it and free their render context.
    void release();

    // Called by views (on the UI thread) when their render context appears or goes.
    void renderContextCreated();
    void renderContextDestroyed();

signals:
    void videoSizeChanged();
    void subtitleTextChanged();
    void renderContextReady();
    // The last view drawing this player has gone.
    void renderContextLost();
    void released();

private:
    MpvCorePtr m_core;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    QString m_subtitleText;
    int m_renderContexts = 0;
};
