import QtQuick
import Lumora

// The app's busy indicator: a faint accent ring with an accent dot circling it. It turns only
// while visible and `running`.
Item {
    id: ring
    property real size: 56
    property bool running: true
    width: size
    height: size
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: ring.size * 5 / 56
        border.color: AppTheme.accentTint30
    }
    Rectangle {
        width: ring.size * 12 / 56
        height: width
        radius: width / 2
        color: AppTheme.accent
        x: ring.width / 2 - width / 2 + ring.size * 22 / 56
        y: ring.height / 2 - height / 2
    }
    NumberAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: ring.visible && ring.running }
}
