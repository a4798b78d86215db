import QtQuick
import Lumora

// A soft black shadow under a rounded box (AppShadows.s / m / l), drawn as a few widening,
// fading outlines: cheap on the scene graph and good enough at ten feet.
Item {
    id: root
    property QtObject level: AppShadows.m
    property real radius: AppTheme.rs(AppRadius.borderM)

    Repeater {
        model: 4
        Rectangle {
            readonly property real spread: root.level.blur * (index + 1) / 4
            x: -spread
            y: -spread + root.level.offsetY
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: AppTheme.withAlpha(AppTheme.black, root.level.opacity / 4)
        }
    }
}
