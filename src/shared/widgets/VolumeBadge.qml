import QtQuick
import Lumora

// The volume level for a moment after a volume key, over any full-screen picture.
Rectangle {
    id: badge
    property TvPlaybackController playback
    width: row.width + 48
    height: 64
    radius: height / 2
    color: AppTheme.withAlpha(AppTheme.black, 0.75)
    opacity: hold.running ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Timer { id: hold; interval: 1500 }
    Connections {
        target: badge.playback
        function onVolumeChanged() { hold.restart() }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 14
        Icon {
            name: !badge.playback || badge.playback.muted || badge.playback.volume === 0
                  ? "volume_off" : "volume_up"
            size: 30
            color: AppTheme.text
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            width: 200
            height: 8
            radius: 4
            color: AppTheme.withAlpha(AppTheme.white, 0.25)
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                width: parent.width * (badge.playback ? badge.playback.volume : 0) / 100
                height: parent.height
                radius: parent.radius
                color: AppTheme.accent
            }
        }
        Label {
            text: badge.playback && badge.playback.muted ? "Muted"
                                                         : (badge.playback ? badge.playback.volume : 0)
            color: AppTheme.text
            font.pixelSize: 24
            font.weight: Font.DemiBold
            width: 80
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
