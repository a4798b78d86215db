import QtQuick
import Lumora

// One row of a channel list: number, logo and name. It draws the four looks (playing and/or
// focused) and reports taps; what a key or a tap does is the screen's business.
Item {
    id: row
    property int number: 1
    property string name
    // The channel's picture as the record rules read it (a list model's logoAddress role).
    property string logoAddress
    property bool isPlaying: false
    property bool focused: false
    property int titleSize: 25
    property int numberSize: 20
    signal tapped()
    signal doubleTapped()

    readonly property string _logo: logoAddress.trim()
    readonly property bool _strong: isPlaying || focused

    height: 76

    Rectangle {
        id: box
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        radius: 8
        color: row.isPlaying ? AppTheme.accentTint15
                             : row.focused ? AppTheme.glass10 : "transparent"
        border.width: row.isPlaying && !row.focused ? 1.5 : 2.5
        border.color: row.focused ? AppTheme.accent
                                  : row.isPlaying ? AppTheme.withAlpha(AppTheme.accent, 0.40) : "transparent"
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }

        Label {
            id: numberText
            x: 8
            width: 50
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.number
            font.family: AppTheme.fontFamily
            font.pixelSize: row.numberSize
            font.weight: row._strong ? Font.ExtraBold : Font.DemiBold
            color: row._strong ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.54)
        }

        Rectangle {
            id: logoBox
            anchors.left: numberText.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 52
            radius: 8
            clip: true
            color: logoImage.shown ? AppTheme.glass05
                                : row.isPlaying ? AppTheme.withAlpha(AppTheme.accent, 0.20)
                                                : AppTheme.withAlpha(AppTheme.white, 0.12)
            RemoteImage {
                id: logoImage
                anchors.fill: parent
                anchors.margins: 4
                address: row._logo
                fillMode: Image.PreserveAspectFit
                visible: shown
            }
            Icon {
                anchors.centerIn: parent
                name: "tv"
                size: 24
                visible: !logoImage.shown
                color: row.isPlaying ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.70)
            }
        }

        TvMarqueeText {
            anchors.left: logoBox.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.name === "" ? "Unknown" : row.name
            isActive: row.focused
            startDelay: 800
            pauseDuration: 1200
            velocity: 32
            font.pixelSize: row.titleSize
            font.letterSpacing: 0.2
            font.weight: row._strong ? Font.ExtraBold : Font.Bold
            color: row._strong ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.70)
        }
    }

    TapHandler {
        onTapped: row.tapped()
        onDoubleTapped: row.doubleTapped()
    }
}
