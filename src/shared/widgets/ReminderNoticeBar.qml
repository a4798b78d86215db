import QtQuick
import Lumora

// A due reminder across the top of whatever shows: the programme, its channel and time, and the
// two answers. Sized for the window (it lives outside every page's canvas) by AppTheme.rs().
Rectangle {
    id: bar
    property ReminderNotice notice: null
    readonly property bool shown: notice !== null && notice.shown

    visible: shown
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 180 } }
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: AppTheme.rs(32)
    width: Math.min(parent ? parent.width - AppTheme.rs(64) : AppTheme.rs(1100), AppTheme.rs(1100))
    height: content.height + AppTheme.rs(48)
    radius: AppTheme.rs(20)
    color: AppTheme.withAlpha(AppTheme.surface, 0.96)
    border.color: AppTheme.accent
    border.width: Math.max(1, AppTheme.rs(2))

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: AppTheme.rs(28)
        anchors.rightMargin: AppTheme.rs(28)
        anchors.verticalCenter: parent.verticalCenter
        spacing: AppTheme.rs(24)

        Icon {
            id: bell
            name: "notifications_active"
            size: AppTheme.rs(44)
            color: AppTheme.accent
            anchors.verticalCenter: parent.verticalCenter
        }

        Column {
            width: content.width - bell.width - answers.width - content.spacing * 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: AppTheme.rs(6)
            Label {
                width: parent.width
                text: bar.notice ? bar.notice.title : ""
                font.pixelSize: AppTheme.rt(30)
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Label {
                width: parent.width
                text: bar.notice ? bar.notice.channelName + "  ·  " + bar.notice.timeText : ""
                color: AppTheme.textMuted
                font.pixelSize: AppTheme.rt(24)
                elide: Text.ElideRight
            }
        }

        Column {
            id: answers
            anchors.verticalCenter: parent.verticalCenter
            spacing: AppTheme.rs(6)
            Label {
                text: "OK  Switch to channel"
                color: AppTheme.accent
                font.pixelSize: AppTheme.rt(24)
                font.weight: Font.DemiBold
            }
            Label {
                text: "BACK  Dismiss"
                color: AppTheme.textMuted
                font.pixelSize: AppTheme.rt(24)
            }
        }
    }
}
