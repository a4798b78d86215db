/*
 * Draws mpv's picture into a Qt Quick framebuffer object. The item follows one player's video
 * controller on the UI thread, while its renderer works on the render thread: each synchronize
 * copies the current core, and render then creates, uses or frees the mpv render context to match.
 * The two sides share a block with a mutex-guarded pointer back to the item and an atomic frame
 * counter. Redraw requests and context notices return to the item as queued calls, and the item
 * turns the notices into a balanced count at the controller.
 */
#include "core/player/MpvVideoItem.h"

#include "core/player/MpvProperties.h"
#include "core/player/MpvVideoController.h"
#include "core/player/UnifiedPlayerController.h"
#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <mpv/render_gl.h>

namespace {

// mpv looks up its OpenGL functions through this, so it yields them only on a thread where a
// context is current.
void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// Runs on the render thread, inside the scene graph's OpenGL context.
class MpvRenderer final : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<MpvVideoItem::Shared> shared)
        : m_shared(std::move(shared)) {}
    // Freeing in the destructor body matters: m_shared, which the update callback points into, is
    // still alive at that moment.
    ~MpvRenderer() override { _freeContext(); }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override {
        return new QOpenGLFramebufferObject(size);
    }

    // Qt blocks the UI thread during this call, so the item can be read without the mutex. Only
    // the copy is taken here; render makes the switch.
    void synchronize(QQuickFramebufferObject* item) override {
        m_next = static_cast<MpvVideoItem*>(item)->currentCore();
    }

    void render() override {
        // The old context goes before the new core comes in, and clearing the failure flag gives
        // each new core its own attempt.
        if (m_next != m_core) {
            _freeContext();
            m_core = m_next;
            m_failed = false;
        }
        QOpenGLFramebufferObject* fbo = framebufferObject();
        if (m_core && !m_ctx && !m_failed) {
            _createContext();
        }
        // Without a context, as after a release or a failed start, the buffer is painted opaque
        // black rather than left with old contents.
        if (!m_ctx) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // The final 0 tells mpv that the buffer's internal format is unknown.
        mpv_opengl_fbo target{static_cast<int>(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(m_ctx, params);
        m_shared->framesRendered.fetch_add(1);
    }

private:
    // mpv may call this from any of its threads and forbids calls into its API from here, so it
    // only queues a repaint. Holding the mutex keeps the item from being destroyed between the
    // check and the call.
    static void onUpdate(void* ctx) {
        auto* shared = static_cast<MpvVideoItem::Shared*>(ctx);
        std::lock_guard lock(shared->mutex);
        if (shared->item) {
            QMetaObject::invokeMethod(shared->item, "update", Qt::QueuedConnection);
        }
    }

    // The slot is found by its name at run time, so renaming one means changing the string passed
    // here too.
    void _notify(const char* method) {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->item) {
            QMetaObject::invokeMethod(m_shared->item, method, Qt::QueuedConnection);
        }
    }

    void _createContext() {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        const int rc = mpv_render_context_create(&m_ctx, m_core->handle(), params);
        if (rc < 0) {
            qCWarning(lcPlayer).noquote()
                << "[Player] the video surface could not start:" << mpv_error_string(rc);
            m_ctx = nullptr;
            // Stops render from trying again, and logging again, on every frame for the same core.
            m_failed = true;
            return;
        }
        // mpv keeps this raw pointer until the context is freed; the renderer's own m_shared
        // reference keeps the block alive that long.
        mpv_render_context_set_update_callback(m_ctx, &MpvRenderer::onUpdate, m_shared.get());
        _notify("_renderContextCreated");
    }

    void _freeContext() {
        if (m_ctx) {
            mpv_render_context_free(m_ctx);
            m_ctx = nullptr;
            _notify("_renderContextDestroyed");
        }
        // Dropped last because mpv requires the render context to be freed before its core is
        // destroyed, and this may be the last reference.
        m_core.reset();
    }

    std::shared_ptr<MpvVideoItem::Shared> m_shared;
    MpvCorePtr m_core;
    MpvCorePtr m_next;
    mpv_render_context* m_ctx = nullptr;
    bool m_failed = false;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem* parent)
    : QQuickFramebufferObject(parent), m_shared(std::make_shared<Shared>()) {
    m_shared->item = this;
    connect(this, &QQuickItem::windowChanged, this, &MpvVideoItem::_checkGraphicsApi);
}

MpvVideoItem::~MpvVideoItem() {
    {
        // Waits for a callback that is just using the pointer; later ones find null and do
        // nothing.
        std::lock_guard lock(m_shared->mutex);
        m_shared->item = nullptr;
    }
    // The renderer frees its context after the item is gone, when no notice can reach us; tell
    // the player now so that its next view brings the picture back.
    _renderContextDestroyed();
}

QObject* MpvVideoItem::player() const {
    return m_player;
}

void MpvVideoItem::setPlayer(QObject* player) {
    // An object of another type casts to null and so detaches the item, just as passing null does.
    auto* controller = qobject_cast<UnifiedPlayerController*>(player);
    if (controller == m_player) {
        return;
    }
    if (m_controller) {
        disconnect(m_controller, nullptr, this, nullptr);
        // Must run while m_controller is still the old one, so that its count drops. The
        // renderer's own notice arrives later and is ignored because m_hasContext is already
        // false.
        _renderContextDestroyed();
    }
    m_player = controller;
    _attach(controller ? controller->videoController() : nullptr);
    emit playerChanged();
}

void MpvVideoItem::_attach(MpvVideoController* controller) {
    m_controller = controller;
    if (controller) {
        connect(controller, &MpvVideoController::videoSizeChanged, this,
                &MpvVideoItem::videoSizeChanged);
        connect(controller, &MpvVideoController::subtitleTextChanged, this,
                &MpvVideoItem::subtitleTextChanged);
        // The controller's core is null by now, so the repaint makes the renderer pick up null,
        // free its context and show black.
        connect(controller, &MpvVideoController::released, this, [this] {
            emit subtitleTextChanged();
            update();
        });
        if (const MpvCorePtr core = controller->core()) {
            // The view sizes the picture itself, and draws text subtitles over it.
            mpv_set_property_string(core->handle(), mpvprop::kKeepAspect, "no");
            mpv_set_property_string(core->handle(), mpvprop::kSubVisibility, "no");
        }
    }
    // Sent even when detaching, since size and text then fall back to 0 and empty.
    emit videoSizeChanged();
    emit subtitleTextChanged();
    update();
}

int MpvVideoItem::videoWidth() const {
    return m_controller ? m_controller->videoWidth() : 0;
}

int MpvVideoItem::videoHeight() const {
    return m_controller ? m_controller->videoHeight() : 0;
}

QString MpvVideoItem::subtitleText() const {
    return m_controller ? m_controller->subtitleText() : QString();
}

qint64 MpvVideoItem::framesRendered() const {
    return m_shared->framesRendered.load();
}

// The renderer gets the shared block and not the item, because it can outlive the item.
QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const {
    return new MpvRenderer(m_shared);
}

MpvCorePtr MpvVideoItem::currentCore() const {
    return m_controller ? m_controller->core() : nullptr;
}

void MpvVideoItem::_renderContextCreated() {
    // The flag limits this item to one entry in the controller's count, and a late notice with no
    // controller is dropped.
    if (m_controller && !m_hasContext) {
        m_hasContext = true;
        m_controller->renderContextCreated();
    }
}

void MpvVideoItem::_renderContextDestroyed() {
    if (m_hasContext) {
        m_hasContext = false;
        if (m_controller) {
            m_controller->renderContextDestroyed();
        }
    }
}

void MpvVideoItem::_checkGraphicsApi() {
    QQuickWindow* w = window();
    // The window is null when the item leaves a scene, and then there is nothing to check.
    if (w && w->rendererInterface() &&
        w->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        qCWarning(lcPlayer).noquote()
            << "[Player] the window does not draw with OpenGL; video stays blank";
    }
}
