import QtQuick
import Lumora

// "Reconnecting…" over a picture whose live stream dropped while it is being reopened.
Rectangle {
    id: badge
    width: row.width + 48
    height: 64
    radius: height / 2
    color: AppTheme.withAlpha(AppTheme.black, 0.75)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 14
        Icon {
            id: icon
            name: "autorenew"
            size: 30
            color: AppTheme.accent
            anchors.verticalCenter: parent.verticalCenter
            NumberAnimation on rotation {
                from: 0; to: 360; duration: 1200; loops: Animation.Infinite; running: badge.visible
            }
        }
        Label {
            text: "Reconnecting…"
            color: AppTheme.text
            font.pixelSize: 24
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
