#pragma once

#include <mpv/client.h>

#include <memory>

// Owns one engine instance. Shared between the player and the video renderer so that the render
// context is always freed before the engine it draws is destroyed.
class MpvCore {
public:
    explicit MpvCore(mpv_handle* handle) : m_handle(handle) {}
    ~MpvCore() {
        if (m_handle) {
            mpv_terminate_destroy(m_handle);
        }
    }
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    [[nodiscard]] mpv_handle* handle() const { return m_handle; }

private:
    mpv_handle* m_handle;
};

using MpvCorePtr = std::shared_ptr<MpvCore>;
