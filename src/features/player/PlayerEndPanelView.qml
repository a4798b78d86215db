import QtQuick
import Lumora

// The end of a film or an episode: in place of the last frame, what was watched, the next
// episode with its countdown when there is one, and the choices in a row. Sized like the player's
// other overlays, by the window's ratio to the design canvas.
Rectangle {
    id: root
    required property PlayerEndPanel panel
    visible: panel.shown
    color: AppTheme.withAlpha(AppTheme.black, 0.88)

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - AppTheme.rs(160), AppTheme.rs(1400))
        spacing: AppTheme.rs(28)

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.panel.nextTitle !== "" ? "Up next" : "Finished"
            color: AppTheme.accent
            font.pixelSize: AppTheme.rt(24)
            font.weight: Font.Bold
            font.letterSpacing: 2
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: root.panel.nextTitle !== "" ? root.panel.nextTitle : root.panel.title
            color: AppTheme.white
            font.pixelSize: AppTheme.rt(48)
            font.weight: Font.Bold
        }
        Label {
            visible: root.panel.nextTitle !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: "You watched " + root.panel.title
            color: AppTheme.withAlpha(AppTheme.white, 0.65)
            font.pixelSize: AppTheme.rt(22)
        }
        Item { width: 1; height: AppTheme.rs(12) }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: AppTheme.rs(24)
            Repeater {
                model: root.panel.choices
                delegate: Rectangle {
                    id: choice
                    required property int index
                    required property var modelData
                    readonly property bool focused: root.panel.focusIndex === index
                    width: content.width + AppTheme.rs(64)
                    height: AppTheme.rs(72)
                    radius: AppTheme.rs(12)
                    color: focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.1)
                    border.width: focused ? AppTheme.rs(3) : AppTheme.rs(2)
                    border.color: focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.3)
                    scale: focused ? 1.06 : 1.0
                    Behavior on scale { NumberAnimation { duration: 150 } }
                    Row {
                        id: content
                        anchors.centerIn: parent
                        spacing: AppTheme.rs(12)
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: choice.modelData.icon
                            size: AppTheme.rs(32)
                            color: choice.focused ? AppTheme.black : AppTheme.white
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: choice.modelData.label
                            color: choice.focused ? AppTheme.black : AppTheme.white
                            font.pixelSize: AppTheme.rt(26)
                            font.weight: Font.Bold
                        }
                    }
                    TapHandler { onTapped: root.panel.choose(choice.index) }
                }
            }
        }
    }
}
