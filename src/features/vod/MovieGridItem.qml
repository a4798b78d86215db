import QtQuick
import Lumora

// A poster tile of the movies and series areas, drawn on the 1920 x 1080 canvas. Its texts and
// shares come worked out from the screen (tileTitle, tileRating, ...); the tile only draws them.
Item {
    id: tile
    property string title
    property string rating
    property string quality
    property string poster
    // 0..1 when watched, -1 otherwise.
    property real progress: -1
    property bool focused: false
    signal clicked()

    scale: focused ? 1.06 : 1.0
    z: focused ? 1 : 0
    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: AppTheme.imageBox
        clip: true

        AppCachedImage {
            anchors.fill: parent
            logoUrl: tile.poster
            radius: 12
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height * 0.45
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: AppTheme.withAlpha(AppTheme.black, 0.88) }
            }
        }
        Rectangle {
            visible: tile.progress >= 0
            anchors.fill: parent
            color: AppTheme.withAlpha(AppTheme.black, 0.35)
            Rectangle {
                anchors.centerIn: parent
                width: 64; height: 64; radius: 32
                color: AppTheme.withAlpha(AppTheme.black, 0.55)
                border.width: 2
                border.color: AppTheme.withAlpha(AppTheme.white, 0.8)
                Icon { anchors.centerIn: parent; name: "play_arrow"; size: 40; color: AppTheme.white }
            }
        }
        Rectangle {
            visible: tile.rating !== ""
            x: 10; y: 10
            height: 30; radius: 8
            width: ratingRow.width + 16
            color: AppTheme.withAlpha(AppTheme.black, 0.65)
            Row {
                id: ratingRow
                anchors.centerIn: parent
                spacing: 4
                Icon { name: "star"; size: 18; color: AppTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    text: tile.rating
                    color: AppTheme.white
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Rectangle {
            visible: tile.quality !== ""
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 10
            height: 30; radius: 8
            width: qualityText.width + 16
            color: AppTheme.withAlpha(AppTheme.white, 0.24)
            Label {
                id: qualityText
                anchors.centerIn: parent
                text: tile.quality
                color: AppTheme.withAlpha(AppTheme.white, 0.7)
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }
        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            anchors.bottomMargin: tile.progress >= 0 ? 22 : 12
            text: tile.title
            color: AppTheme.white
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Rectangle {
            visible: tile.progress >= 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            height: 4; radius: 2
            color: AppTheme.withAlpha(AppTheme.white, 0.25)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, tile.progress))
                height: parent.height; radius: 2
                color: AppTheme.accent
            }
        }
    }
    // The focus must read from across a room: a solid ring with a soft halo outside it.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -6
        radius: 18
        color: "transparent"
        border.width: 6
        border.color: AppTheme.withAlpha(AppTheme.accent, 0.3)
        opacity: tile.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 4
        border.color: AppTheme.accent
        opacity: tile.focused ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    TapHandler { onTapped: tile.clicked() }
}
