import QtQuick
import Lumora

// The design canvas every screen lays out on: 1920 x 1080 design pixels, scaled uniformly to fit
// the window and centred. Children are placed in design pixels and never scale themselves.
// `legibility` is the factor by which the few elements that must stay readable when the canvas
// shrinks (the global sidebar) grow: 1080 / window height, within 1.0 .. 2.5.
// A screen whose narrow layouts are designed on a narrower canvas sets `designWidth` and
// `fitWidth`: the canvas then fills the window's width, is as tall as the window allows and sits
// at the top (a portrait window scrolls its content rather than shrinking it to a strip).
Item {
    id: canvas
    default property alias content: inner.data
    property real designWidth: 1920
    property real designHeight: 1080
    property bool fitWidth: false
    readonly property real canvasScale: fitWidth ? width / designWidth
                                                 : Math.min(width / designWidth, height / designHeight)
    readonly property real canvasWidth: inner.width
    readonly property real canvasHeight: inner.height
    readonly property real legibility: Math.max(1.0, Math.min(2.5, 1080 / Math.max(1, height)))

    Item {
        id: inner
        width: canvas.designWidth
        height: canvas.fitWidth ? canvas.height / canvas.canvasScale : canvas.designHeight
        scale: canvas.canvasScale
        transformOrigin: Item.TopLeft
        x: (canvas.width - width * scale) / 2
        y: canvas.fitWidth ? 0 : (canvas.height - height * scale) / 2
    }
}
