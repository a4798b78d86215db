import QtQuick
import Lumora

// A box that shows whether it is highlighted: scaled up with an accent border and a lighter fill
// when its screen's focus is on it (`focused`, bound by the view) or the pointer hovers it.
// Select on the remote is the screen's business; a click emits `pressed`.
Item {
    id: root
    property bool focused: false
    property real focusScale: 1.05
    property real padding: AppTheme.rs(16)
    default property alias content: inner.data
    readonly property bool highlighted: focused || hover.hovered
    signal pressed()

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding
    scale: highlighted ? focusScale : 1.0
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.rs(AppRadius.borderM)
        color: root.highlighted ? AppTheme.focusFill : "transparent"
        border.width: AppTheme.rs(2)
        border.color: root.highlighted ? AppTheme.accent : "transparent"
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
        Behavior on border.color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }
    Item {
        id: inner
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.pressed() }
}
