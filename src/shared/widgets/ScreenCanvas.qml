import QtQuick
import Lumora

// The design canvas every screen lays out on: 1920 x 1080 design pixels, scaled uniformly to fit
// the window and centred. Children are placed in design pixels and never scale themselves.
// `legibility` is the factor by which the few elements that must stay readable when the canvas
// shrinks (the global sidebar) grow: 1080 / window height, within 1.0 .. 2.5.
Item {
    id: canvas
    default property alias content: inner.data
    readonly property real canvasScale: Math.min(width / 1920, height / 1080)
    readonly property real legibility: Math.max(1.0, Math.min(2.5, 1080 / Math.max(1, height)))

    Item {
        id: inner
        width: 1920
        height: 1080
        scale: canvas.canvasScale
        transformOrigin: Item.TopLeft
        x: (canvas.width - width * scale) / 2
        y: (canvas.height - height * scale) / 2
    }
}
