import QtQuick
import Lumora

// Over a picture whose stream cannot be played: what happened and why, with the panel's buttons
// (Retry, and the next channel or Back). `compact` is the preview's variant: the words only, the
// buttons being full screen's. Sizes are design pixels: a view scales the panel as a whole. Keys
// never reach it; a tap on a button runs it.
Rectangle {
    id: root
    required property PlaybackFailurePanel panel
    property bool compact: false

    visible: panel.shown
    width: (compact ? 520 : 760) + 2 * padding
    height: column.implicitHeight + 2 * padding
    readonly property real padding: (compact ? 20 : 40)
    radius: 18
    color: AppTheme.withAlpha(AppTheme.black, 0.82)
    border.width: 1
    border.color: AppTheme.outline

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: (root.compact ? 10 : 18)
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: (root.compact ? 44 : 72)
            color: AppTheme.errorColor
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.panel.title
            color: AppTheme.text
            font.pixelSize: (root.compact ? 24 : 34)
            font.weight: Font.Bold
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.panel.reason
            color: AppTheme.textMuted
            font.pixelSize: (root.compact ? 18 : 24)
        }
        Row {
            visible: !root.compact
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            topPadding: 8
            Repeater {
                model: root.panel.actions
                delegate: Button {
                    required property int index
                    required property string modelData
                    icon: index === 0 ? "refresh" : (modelData === "Back" ? "arrow_back" : "skip_next")
                    label: modelData
                    primary: index === root.panel.focusedAction
                    focused: index === root.panel.focusedAction
                    onTapped: root.panel.runAction(index)
                }
            }
        }
    }
}
