import QtQuick
import Lumora

// The head of an "All" section: icon, title, a badge with the count and "View All →", which
// switches to that kind's tab.
Item {
    id: header
    property string icon
    property string title
    property int count: 0
    signal viewAll()

    height: AppTheme.rs(40)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: AppTheme.rs(10)
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: header.icon
            size: AppTheme.rs(26)
            color: AppTheme.accent
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            color: AppTheme.text
            font.pixelSize: AppTheme.rt(AppTheme.titleLarge.size)
            font.weight: Font.Bold
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + AppTheme.rs(16)
            height: AppTheme.rs(24)
            radius: height / 2
            color: AppTheme.withAlpha(AppTheme.accent, 0.18)
            Label {
                id: badgeText
                anchors.centerIn: parent
                text: header.count
                color: AppTheme.accent
                font.pixelSize: AppTheme.rt(13)
                font.weight: Font.Bold
            }
        }
    }
    Label {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "View All \u2192"
        color: viewAllHover.hovered ? AppTheme.accent : AppTheme.textMuted
        font.pixelSize: AppTheme.rt(15)
        font.weight: Font.DemiBold
        HoverHandler { id: viewAllHover }
        TapHandler { onTapped: header.viewAll() }
    }
}
