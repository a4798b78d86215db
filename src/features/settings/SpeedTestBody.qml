import QtQuick
import Lumora

// The speed test's figures inside its dialog: the speed, the status line and three columns.
Column {
    id: body
    required property SpeedTestModel model
    spacing: 22

    component Txt: Label {
        color: AppTheme.text
        font.pixelSize: 22
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Txt {
            anchors.horizontalCenter: undefined
            text: body.model.speedText
            font.pixelSize: 88
            font.weight: Font.Black
            color: body.model.speed > 0 ? AppTheme.accent : AppTheme.textMuted
        }
        Txt {
            anchors.baseline: parent.children[0].baseline
            anchors.horizontalCenter: undefined
            text: "Mbps"
            font.pixelSize: 30
            color: AppTheme.textMuted
        }
    }
    Txt {
        width: body.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: body.model.status
        color: body.model.speed > 0 ? AppTheme.success : AppTheme.textMuted
    }
    Txt {
        visible: body.model.detail !== ""
        text: body.model.detail
        color: AppTheme.textMuted
        font.pixelSize: 18
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24
        Repeater {
            model: [["Ping", body.model.pingText], ["Jitter", body.model.jitterText],
                    ["Enough For", body.model.enoughFor]]
            delegate: Rectangle {
                required property var modelData
                width: (body.width - 48) / 3
                height: 110
                radius: 16
                color: AppTheme.glass10
                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    Txt { text: modelData[0]; color: AppTheme.textMuted; font.pixelSize: 18 }
                    Txt { text: modelData[1]; font.pixelSize: 28; font.weight: Font.Bold }
                }
            }
        }
    }
}
