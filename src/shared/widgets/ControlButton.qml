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
    // What an icon-only button does, shown above it while it has the focus.
    property string hint
    property real k: 1
    property color iconColor: focused ? AppTheme.accentForeground : AppTheme.white
    signal tapped()

    width: primary || round || label === "" ? 64 * k : buttonRow.width + 32 * k
    height: 56 * k
    radius: height / 2
    // Focus has to stand out on any picture, bright or dark: a solid accent fill with a white
    // ring rather than a tint.
    color: focused ? AppTheme.accent
                   : primary ? AppTheme.withAlpha(AppTheme.white, 0.15) : AppTheme.withAlpha(AppTheme.black, 0.35)
    border.width: focused ? 3 * k : 0
    border.color: AppTheme.white
    Row {
        id: buttonRow
        anchors.centerIn: parent
        spacing: 8 * button.k
        Icon { name: button.icon; size: 30 * button.k; color: button.iconColor; anchors.verticalCenter: parent.verticalCenter }
        Label {
            visible: button.label !== ""
            text: button.label
            color: button.iconColor
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 18 * button.k
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        visible: button.focused && button.hint !== "" && button.label === ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.top
        anchors.bottomMargin: 10 * button.k
        width: hintText.implicitWidth + 24 * button.k
        height: hintText.implicitHeight + 12 * button.k
        radius: height / 2
        color: AppTheme.withAlpha(AppTheme.black, 0.8)
        Label {
            id: hintText
            anchors.centerIn: parent
            text: button.hint
            color: AppTheme.white
            font.pixelSize: 18 * button.k
            font.weight: Font.DemiBold
        }
    }
    TapHandler { onTapped: button.tapped() }
}
