import QtQuick
import Lumora

// The round icon button of a screen header (search, refresh, settings). While `isLoading` it
// shows the refresh icon turning once per second; it stops upright when loading ends.
Item {
    id: root
    property string icon
    property bool isLoading: false
    property bool focused: false
    property real headerScale: 1.0
    readonly property bool highlighted: focused || hover.hovered
    signal tapped()

    readonly property real diameter: Math.min(Math.max(44 * headerScale, 44), 76)
    readonly property real iconSize: Math.min(Math.max(24 * headerScale, 24), 38)
    implicitWidth: diameter
    implicitHeight: diameter

    // Accent glow behind the circle while highlighted.
    Rectangle {
        anchors.centerIn: parent
        width: circle.width + 10 * root.headerScale
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 5 * root.headerScale
        border.color: AppTheme.withAlpha(AppTheme.accent, 0.25)
        opacity: root.highlighted ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Rectangle {
        id: circle
        anchors.centerIn: parent
        width: root.diameter
        height: width
        radius: width / 2
        color: root.highlighted ? AppTheme.withAlpha(AppTheme.white, 0.24) : "transparent"
        border.width: root.highlighted ? Math.min(Math.max(2 * root.headerScale, 2), 3.5)
                                       : Math.min(Math.max(1.5 * root.headerScale, 1.5), 2.5)
        border.color: root.highlighted ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.24)
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }
        Behavior on border.width { NumberAnimation { duration: 150 } }
    }
    Icon {
        id: glyph
        anchors.centerIn: parent
        name: root.isLoading ? "refresh" : root.icon
        size: root.iconSize
        color: root.isLoading || root.highlighted ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.7)
        RotationAnimation on rotation {
            id: spin
            running: root.isLoading
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            onRunningChanged: if (!running) glyph.rotation = 0
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.tapped() }
}
