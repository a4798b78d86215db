#pragma once

#include <QQuickItem>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

class QString;

// The main() of a benchmark that draws in a real window. Without an X display the program runs
// itself again inside a private Xvfb (once; with no xvfb-run it goes on offscreen and the
// benchmarks report why they cannot draw). The store lives in a temporary folder unless
// LUMORA_DATA_DIR names one, numbers are read and written in the C locale (the player engine
// needs it), `prepare` runs once the application exists, and `shutdown` after the benchmarks.
namespace windowbench {

int run(int argc, char** argv, const std::function<void()>& shutdown,
        const std::function<void()>& prepare = {});

// Runs the event loop until `done` holds; false when `timeoutMs` passed first.
bool spinUntil(const std::function<bool()>& done, int timeoutMs);

// Once `ready` holds, waits for the next frame drawn: `frames` counts the frames drawn so far
// (-1 while there is nothing to draw into). False when `timeoutMs` passed first.
bool untilNextFrame(const std::function<qint64()>& frames, const std::function<bool()>& ready,
                    int timeoutMs = 15000);

// The item called `name` (objectName) in the tree under `root`, or null.
QQuickItem* findNamed(QQuickItem* root, const QString& name);

// The first item of type T in the tree under `root`, or null.
template <class T> T* findItem(QQuickItem* root) {
    if (auto* hit = qobject_cast<T*>(root)) {
        return hit;
    }
    for (QQuickItem* child : root->childItems()) {
        if (T* hit = findItem<T>(child)) {
            return hit;
        }
    }
    return nullptr;
}

// The one rig a window benchmark program shares among its figures (window, view, simulator,
// player): made on first use, and gone in shutdown(), before the application that its window and
// player need to the end. A rig that cannot be set up says why in `m_error`.
template <class Rig> class SharedRig {
public:
    static Rig& get() {
        if (!slot()) {
            slot().reset(new Rig);
        }
        return *slot();
    }
    static void shutdown() { slot().reset(); }

    [[nodiscard]] const std::string& error() const { return m_error; }

protected:
    std::string m_error;

private:
    static std::unique_ptr<Rig>& slot() {
        static std::unique_ptr<Rig> rig;
        return rig;
    }
};

} // namespace windowbench

// Binds `rig` to the program's shared rig, or skips the figure with the rig's reason.
#define WINDOWBENCH_RIG_OR_SKIP(Rig, state)                                                        \
    Rig& rig = Rig::get();                                                                         \
    if (!rig.error().empty()) {                                                                    \
        (state).SkipWithError(rig.error().c_str());                                                \
        return;                                                                                    \
    }
