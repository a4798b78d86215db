import QtQuick
import Lumora

// A movie or series card: the poster filling the card (a movie or TV icon when there is none),
// the name and the category below it, and on favourites a heart that removes the mark. Focus
// gives a white border; what a tap does is the screen's business.
Item {
    id: card
    property string title
    property string subtitle
    property string image
    property string kind: "movie"
    property bool focused: false
    property bool showHeart: false
    signal tapped()
    signal heartTapped()

    readonly property real textBlock: AppTheme.rs(54)

    Rectangle {
        id: frame
        width: parent.width
        height: parent.height - card.textBlock
        radius: AppTheme.rs(AppRadius.borderM)
        color: AppTheme.imageBox
        border.width: card.focused ? AppTheme.rs(3) : 0
        border.color: AppTheme.white
        scale: card.focused ? 1.04 : 1.0
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

        AppCachedImage {
            id: poster
            anchors.fill: parent
            anchors.margins: card.focused ? AppTheme.rs(3) : 0
            logoUrl: card.image
            fit: Image.PreserveAspectCrop
            backgroundColor: AppTheme.background
            visible: hasAddress
        }
        Icon {
            anchors.centerIn: parent
            visible: !poster.hasAddress
            name: card.kind === "series" ? "tv" : "movie"
            size: AppTheme.rs(40)
            color: AppTheme.withAlpha(AppTheme.white, 0.3)
        }
        Rectangle {
            visible: card.showHeart
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: AppTheme.rs(8)
            width: AppTheme.rs(34)
            height: width
            radius: width / 2
            color: AppTheme.withAlpha(AppTheme.black, 0.6)
            Icon {
                anchors.centerIn: parent
                name: "favorite"
                size: AppTheme.rs(20)
                color: AppTheme.errorColor
            }
            TapHandler { onTapped: card.heartTapped() }
        }
    }
    Column {
        anchors.top: frame.bottom
        anchors.topMargin: AppTheme.rs(6)
        width: parent.width
        spacing: AppTheme.rs(2)
        Label {
            width: parent.width
            text: card.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: card.focused ? AppTheme.white : AppTheme.text
            font.pixelSize: AppTheme.rt(15)
            font.weight: Font.DemiBold
        }
        Label {
            width: parent.width
            visible: card.subtitle !== ""
            text: card.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTheme.textMuted
            font.pixelSize: AppTheme.rt(12)
        }
    }
    TapHandler { onTapped: card.tapped() }
}
