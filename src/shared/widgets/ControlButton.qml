import QtQuick
import Lumora

// A pill or round button of the on-video control rows (play, zap, aspect, tracks). Sizes are
// design pixels times `k`, the full-screen overlay's scale. `primary` is the row's main action
// (play/pause): white when focused; other buttons get a glass fill and a white ring.
Rectangle {
    id: button
    property string icon
    property string label
    property bool primary: false
    property bool round: false
    property bool focused: false
    property real k: 1
    property color iconColor: focused && primary ? AppTheme.black : AppTheme.white
    signal tapped()

    width: primary || round || label === "" ? 64 * k : buttonRow.width + 32 * k
    height: 56 * k
    radius: height / 2
    color: focused ? (primary ? AppTheme.white : AppTheme.glass22)
                   : primary ? AppTheme.withAlpha(AppTheme.white, 0.15) : "transparent"
    border.width: focused && !primary ? 2 : 0
    border.color: AppTheme.white
    Row {
        id: buttonRow
        anchors.centerIn: parent
        spacing: 8 * button.k
        Icon { name: button.icon; size: 30 * button.k; color: button.iconColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            textFormat: Text.PlainText
            visible: button.label !== ""
            text: button.label
            color: AppTheme.white
            anchors.verticalCenter: parent.verticalCenter
            font.family: AppTheme.fontFamily
            font.pixelSize: 18 * button.k
            font.weight: Font.DemiBold
        }
    }
    TapHandler { onTapped: button.tapped() }
}
