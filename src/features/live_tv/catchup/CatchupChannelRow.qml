import QtQuick
import Lumora

// One row of the catch-up channel list: logo, name and group, the favourite star and the archive
// badge. It draws the focused and selected looks and reports taps; the view binds them to the
// screen.
Rectangle {
    id: channelRow
    required property int index
    required property string title
    required property string subtitle
    required property bool favorite
    required property string logo
    required property string archive
    required property bool archived
    property bool focused: false
    property bool selected: false
    // The channel font size holder: card title and subtitle sizes.
    property QtObject fontSize
    signal tapped()
    height: 84
    radius: 10
    color: selected ? AppTheme.withAlpha(AppTheme.accent, 0.14)
                    : focused ? AppTheme.withAlpha(AppTheme.white, 0.10) : "transparent"
    border.width: 2.5
    border.color: focused ? AppTheme.accent : "transparent"
    Behavior on color { ColorAnimation { duration: 150 } }

    Rectangle {
        id: logoBox
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 60
        height: 60
        radius: 8
        color: AppTheme.withAlpha(AppTheme.white, 0.08)
        AppCachedImage {
            anchors.fill: parent
            visible: channelRow.logo !== ""
            logoUrl: channelRow.logo
            fit: Image.PreserveAspectFit
        }
        Icon {
            anchors.centerIn: parent
            visible: channelRow.logo === ""
            name: "tv"
            size: 28
            color: AppTheme.withAlpha(AppTheme.white, 0.7)
        }
    }
    Column {
        anchors.left: logoBox.right
        anchors.leftMargin: 14
        anchors.right: badges.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        TvMarqueeText {
            width: parent.width
            text: channelRow.title
            isActive: channelRow.focused
            color: AppTheme.white
            font.family: AppTheme.fontFamily
            font.pixelSize: (channelRow.fontSize.cardTitleSize)
            font.weight: Font.Bold
        }
        Label {
            width: parent.width
            text: channelRow.subtitle
            elide: Text.ElideRight
            color: AppTheme.textMuted
            font.family: AppTheme.fontFamily
            font.pixelSize: (channelRow.fontSize.cardSubtitleSize)
        }
    }
    Row {
        id: badges
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Icon {
            visible: channelRow.favorite
            name: "star"
            size: 22
            color: AppTheme.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            visible: channelRow.archived
            radius: 6
            color: AppTheme.withAlpha(AppTheme.accent, 0.16)
            width: archiveRow.implicitWidth + 12
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            Row {
                id: archiveRow
                anchors.centerIn: parent
                spacing: 4
                Icon { name: "history"; size: 16; color: AppTheme.accent }
                Label {
                    visible: text !== ""
                    text: channelRow.archive
                    color: AppTheme.accent
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    TapHandler { onTapped: channelRow.tapped() }
}
