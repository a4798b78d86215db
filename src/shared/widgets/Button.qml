import QtQuick
import Lumora

// A labelled button of the screens (sizes in design pixels on the screen's canvas). `focused` is
// bound by the view from the screen's focus; a tap emits `tapped`, which the view turns into the
// same screen action the select key runs. `primary` fills it with `tint`; otherwise the tint
// only colours its icon and its focus ring.
Rectangle {
    id: button
    property bool focused: false
    property string icon: ""
    property string label: ""
    property color tint: AppTheme.accent
    property bool primary: false
    property real fontSize: 24
    // Work the button started is running: the kit's spinner stands in for its icon.
    property bool busy: false
    signal tapped()

    implicitWidth: row.implicitWidth + 48
    implicitHeight: 64
    radius: 12
    color: primary ? tint : (focused ? AppTheme.withAlpha(tint, 0.22) : AppTheme.raised)
    border.width: focused ? 3 : 1
    border.color: focused ? (primary ? AppTheme.white : tint) : AppTheme.outline
    scale: focused ? 1.04 : 1.0
    Behavior on scale { NumberAnimation { duration: 150 } }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        Spinner {
            visible: button.busy
            size: 28
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            visible: button.icon !== "" && !button.busy
            name: button.icon
            size: 28
            color: button.primary ? AppTheme.accentForeground : button.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            visible: button.label !== ""
            text: button.label
            font.pixelSize: button.fontSize
            font.weight: Font.DemiBold
            color: button.primary ? AppTheme.accentForeground : AppTheme.text
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler { onTapped: button.tapped() }
}
