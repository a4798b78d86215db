import QtQuick
import Lumora

// A live channel card: logo, the name (scrolling while focused) and the category, a play icon
// that lights up with focus, and on favourites a heart that removes the mark. Text sizes come
// from the channel font size setting.
Rectangle {
    id: card
    property string title
    property string subtitle
    property string image
    property bool focused: false
    property bool showHeart: false
    property int titleSize: 18
    property int subtitleSize: 14
    signal tapped()
    signal heartTapped()

    readonly property string _logo: image.trim()
    readonly property bool _hasLogo: _logo !== "" && _logo.toLowerCase() !== "null"

    radius: AppTheme.rs(AppRadius.borderL)
    color: focused ? AppTheme.raisedHigh : AppTheme.surface
    border.width: focused ? AppTheme.rs(3) : AppTheme.rs(1)
    border.color: focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.08)
    Behavior on color { ColorAnimation { duration: 150 } }

    Rectangle {
        id: logoBox
        x: AppTheme.rs(14)
        anchors.verticalCenter: parent.verticalCenter
        width: AppTheme.rs(44)
        height: width
        radius: AppTheme.rs(AppRadius.borderM)
        color: AppTheme.withAlpha(AppTheme.white, 0.06)
        AppCachedImage {
            id: logo
            anchors.fill: parent
            anchors.margins: AppTheme.rs(2)
            logoUrl: card._logo
            fit: Image.PreserveAspectFit
            backgroundColor: logoBox.color
            visible: card._hasLogo && !failed
        }
        Icon {
            anchors.centerIn: parent
            visible: !logo.visible
            name: "tv"
            size: AppTheme.rs(24)
            color: AppTheme.withAlpha(AppTheme.white, 0.7)
        }
    }
    Column {
        anchors.left: logoBox.right
        anchors.leftMargin: AppTheme.rs(12)
        anchors.right: actions.left
        anchors.rightMargin: AppTheme.rs(8)
        anchors.verticalCenter: parent.verticalCenter
        spacing: AppTheme.rs(2)
        TvMarqueeText {
            width: parent.width
            text: card.title
            isActive: card.focused
            startDelay: 800
            pauseDuration: 1200
            velocity: 32
            color: AppTheme.white
            font.pixelSize: AppTheme.rt(card.titleSize)
            font.weight: Font.DemiBold
        }
        Label {
            width: parent.width
            text: card.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTheme.textMuted
            font.pixelSize: AppTheme.rt(card.subtitleSize)
        }
    }
    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.rs(12)
        anchors.verticalCenter: parent.verticalCenter
        spacing: AppTheme.rs(6)
        Icon {
            visible: card.showHeart
            name: "favorite"
            size: AppTheme.rs(22)
            color: AppTheme.errorColor
            TapHandler { onTapped: card.heartTapped() }
        }
        Icon {
            name: "play_circle_filled"
            size: AppTheme.rs(28)
            color: card.focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.5)
        }
    }
    TapHandler { onTapped: card.tapped() }
}
