pragma Singleton
import QtQuick

// The three black shadows, drawn by AppShadow: opacity, vertical offset, blur radius.
QtObject {
    readonly property QtObject s: QtObject { readonly property real opacity: 0.2; readonly property real offsetY: 2; readonly property real blur: 4 }
    readonly property QtObject m: QtObject { readonly property real opacity: 0.3; readonly property real offsetY: 4; readonly property real blur: 8 }
    readonly property QtObject l: QtObject { readonly property real opacity: 0.4; readonly property real offsetY: 8; readonly property real blur: 16 }
}
