import QtQuick
import Lumora

// A labelled button of the details screens: an icon and a text, filled or outlined, growing to
// `focusScale` while the screen's focus is on it.
Rectangle {
    id: button
    property string icon
    property string label
    property bool focused: false
    property real focusScale: 1.05
    property bool filled: false
    property color tint: AppTheme.accent
    signal clicked()

    implicitWidth: content.width + 56
    implicitHeight: 64
    radius: 10
    color: filled ? (focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.88)) : (focused ? AppTheme.withAlpha(AppTheme.white, 0.1) : "transparent")
    border.width: filled ? (focused ? 3 : 0) : 2
    border.color: focused ? AppTheme.accent : tint
    scale: focused ? focusScale : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 10
        Icon {
            name: button.icon
            size: 30
            color: button.filled ? AppTheme.black : button.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: button.label
            color: button.filled ? AppTheme.black : AppTheme.white
            font.pixelSize: 24
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler { onTapped: button.clicked() }
}
