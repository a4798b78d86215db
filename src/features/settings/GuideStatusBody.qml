import QtQuick
import Lumora

// The guide dialog's panels: the custom guide address as typed, and what the guide is now or
// how far its sync has come.
Column {
    id: body
    required property GuideSourcesModel model
    spacing: 14

    component Txt: Label {
        color: AppTheme.text
        font.pixelSize: 20
    }

    Rectangle {
        width: body.width
        height: urlPanel.height + 32
        radius: 16
        color: AppTheme.glass10
        Column {
            id: urlPanel
            x: 20; y: 16
            width: parent.width - 40
            spacing: 10
            Row {
                spacing: 12
                Txt { text: "Custom XMLTV / EPG URL"; font.weight: Font.DemiBold }
                Rectangle {
                    width: tag.implicitWidth + 16; height: tag.implicitHeight + 6; radius: 6
                    color: AppTheme.withAlpha(AppTheme.accent, 0.18)
                    Txt { id: tag; anchors.centerIn: parent; text: "XML / XML.GZ"; font.pixelSize: 14; color: AppTheme.accent }
                }
            }
            Txt {
                width: parent.width
                text: "Enter your custom guide URL to automatically sync channel schedules"
                color: AppTheme.textMuted
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }
            Rectangle {
                width: parent.width
                height: 52
                radius: 12
                color: AppTheme.surface
                border.width: 1
                border.color: AppTheme.outline
                Txt {
                    anchors.left: parent.left
                    anchors.right: clearUrl.left
                    anchors.margins: 14
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideMiddle
                    text: body.model.url !== "" ? body.model.url : "https://example.com/guide.xml.gz"
                    color: body.model.url !== "" ? AppTheme.text : AppTheme.textMuted
                }
                Icon {
                    id: clearUrl
                    visible: body.model.url !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"
                    size: 22
                    color: AppTheme.textMuted
                    TapHandler { onTapped: body.model.clearUrl() }
                }
            }
        }
    }

    Rectangle {
        width: body.width
        height: status.height + 32
        radius: 16
        color: AppTheme.glass10
        Column {
            id: status
            x: 20; y: 16
            width: parent.width - 40
            spacing: 10
            Row {
                visible: !body.model.syncing
                spacing: 10
                Txt { text: "Active Guide:"; color: AppTheme.textMuted }
                Txt { text: body.model.activeGuide; color: AppTheme.accent; font.weight: Font.DemiBold }
            }
            Row {
                visible: body.model.syncing
                spacing: 14
                Icon {
                    name: "autorenew"
                    size: 26
                    color: AppTheme.accent
                    RotationAnimation on rotation {
                        running: body.model.syncing
                        loops: Animation.Infinite
                        from: 0; to: 360; duration: 1000
                    }
                }
                Txt { text: body.model.progressText }
                Txt {
                    text: Math.round(body.model.progress * 100) + "%"
                    color: AppTheme.accent
                    font.weight: Font.Bold
                }
            }
            Rectangle {
                visible: body.model.syncing
                width: parent.width
                height: 8
                radius: 4
                color: AppTheme.track
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, body.model.progress))
                    height: parent.height
                    radius: 4
                    color: AppTheme.accent
                }
            }
        }
    }
}
