import QtQuick
import Lumora

// A dialog's label and value table.
Column {
    id: body
    required property InfoRowsModel model
    spacing: 10
    Repeater {
        model: body.model.rows
        delegate: Rectangle {
            required property var modelData
            width: body.width
            height: 64
            radius: 14
            color: AppTheme.glass10
            Label {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
                color: AppTheme.textMuted
                font.pixelSize: 20
            }
            Label {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width * 0.6
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideMiddle
                text: modelData.value
                color: AppTheme.text
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
        }
    }
}
