import QtQuick
import Lumora

// The PIN prompt's body: one box per digit (a dot once typed, the next one outlined in the
// accent) over the pad of keys. It only draws the prompt model and turns taps into tapPad().
Column {
    id: body
    required property PinPromptModel model
    spacing: 28
    bottomPadding: 12

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20
        Repeater {
            model: body.model.length
            delegate: Rectangle {
                required property int index
                readonly property bool filled: index < body.model.enteredCount
                readonly property bool next: index === body.model.enteredCount
                width: 72
                height: 84
                radius: 16
                color: AppTheme.glass10
                border.width: next && !body.model.checking ? 3 : 1
                border.color: next && !body.model.checking ? AppTheme.accent : AppTheme.outline
                Rectangle {
                    visible: parent.filled
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    radius: 11
                    color: AppTheme.text
                }
            }
        }
    }

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3
        spacing: 12
        Repeater {
            model: body.model.padLabels
            delegate: Rectangle {
                required property int index
                required property string modelData
                readonly property bool focused: body.model.padFocus === index
                readonly property bool isIcon: index === PinPromptModel.PadErase
                                               || index === PinPromptModel.PadConfirm
                width: 120
                height: 72
                radius: 14
                color: focused ? AppTheme.accent : AppTheme.glass10
                border.width: focused ? 2 : 0
                border.color: AppTheme.white
                Label {
                    visible: !parent.isIcon
                    anchors.centerIn: parent
                    text: parent.modelData
                    font.pixelSize: 30
                    font.weight: Font.Bold
                    color: parent.focused ? AppTheme.accentForeground : AppTheme.text
                }
                Icon {
                    visible: parent.isIcon
                    anchors.centerIn: parent
                    name: parent.modelData
                    size: 32
                    color: parent.focused ? AppTheme.accentForeground : AppTheme.text
                }
                TapHandler { onTapped: body.model.tapPad(parent.index) }
            }
        }
    }
}
