import QtQuick
import Lumora

// One line of text: cut with an ellipsis, or, while `isActive` (its item has focus), scrolled
// back and forth when it does not fit. The timing lives in MarqueeController.
Item {
    id: root
    property string text
    property bool isActive: false
    property alias font: label.font
    property alias color: label.color
    property int startDelay: 800
    property int pauseDuration: 1200
    property real velocity: 32
    property int horizontalAlignment: Text.AlignLeft

    implicitHeight: label.implicitHeight
    implicitWidth: label.implicitWidth
    clip: true

    Label {
        id: label
        text: root.text
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: root.isActive ? Text.ElideNone : Text.ElideRight
        width: root.isActive ? Math.max(implicitWidth, root.width) : root.width
        horizontalAlignment: root.isActive && implicitWidth > root.width ? Text.AlignLeft
                                                                         : root.horizontalAlignment
        color: AppTheme.text
    }
    MarqueeController {
        id: controller
        active: root.isActive
        text: root.text
        extent: label.implicitWidth - root.width
        startDelay: root.startDelay
        pauseDuration: root.pauseDuration
        velocity: root.velocity
        onOffsetChanged: {
            scroll.stop()
            if (animationMs <= 0) {
                label.x = -offset
            } else {
                scroll.to = -offset
                scroll.duration = animationMs
                scroll.start()
            }
        }
    }
    NumberAnimation {
        id: scroll
        target: label
        property: "x"
        easing.type: Easing.Linear
    }
}
