pragma Singleton
import QtQuick

// Corner radii on the design canvas (all four corners equal).
QtObject {
    readonly property real borderS: 4
    readonly property real borderM: 8
    readonly property real borderL: 12
    readonly property real borderXl: 16
    readonly property real borderCircular: 999
}
