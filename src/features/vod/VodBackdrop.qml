import QtQuick
import Lumora

// A poster spread over the whole screen, heavily blurred (sampled at a few dozen pixels and
// smoothed back up) and darkened by a diagonal gradient. Black when there is no poster.
Item {
    id: root
    property string poster

    Rectangle { anchors.fill: parent; color: AppTheme.black }
    AppCachedImage {
        id: source
        anchors.fill: parent
        logoUrl: root.poster
        radius: 0
        visible: false
    }
    ShaderEffectSource {
        anchors.fill: parent
        visible: root.poster !== "" && source.ready
        sourceItem: source
        textureSize: Qt.size(24, 14)
        smooth: true
        opacity: 0.7
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: AppTheme.withAlpha(AppTheme.black, 0.92) }
            GradientStop { position: 0.6; color: AppTheme.withAlpha(AppTheme.black, 0.7) }
            GradientStop { position: 1.0; color: AppTheme.withAlpha(AppTheme.black, 0.45) }
        }
    }
}
