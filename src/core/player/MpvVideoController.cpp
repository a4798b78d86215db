/*
 * Keeps the state that video views read and signals only real changes to it. Views report their
 * render contexts here, and the count tells when the last one has gone.
 */
#include "core/player/MpvVideoController.h"

MpvVideoController::MpvVideoController(MpvCorePtr core, QObject* parent)
    : QObject(parent), m_core(std::move(core)) {}

void MpvVideoController::setVideoSize(int width, int height) {
    if (width == m_videoWidth && height == m_videoHeight) {
        return;
    }
    m_videoWidth = width;
    m_videoHeight = height;
    emit videoSizeChanged();
}

void MpvVideoController::setSubtitleText(const QString& text) {
    if (text == m_subtitleText) {
        return;
    }
    m_subtitleText = text;
    emit subtitleTextChanged();
}

void MpvVideoController::release() {
    if (!m_core) {
        return;
    }
    // Reset before any signal goes out, so that slots asking for core() already get null.
    m_core.reset();
    setSubtitleText(QString());
    emit released();
}

void MpvVideoController::renderContextCreated() {
    ++m_renderContexts;
    emit renderContextReady();
}

void MpvVideoController::renderContextDestroyed() {
    // With two views the count goes 2, 1, 0 and only the last step signals; a surplus call at 0
    // does nothing.
    if (m_renderContexts > 0 && --m_renderContexts == 0) {
        emit renderContextLost();
    }
}
