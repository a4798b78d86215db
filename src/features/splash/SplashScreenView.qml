import QtQuick
import Lumora

// The logo on a dark field, easing in while the launch decision runs.
Rectangle {
    id: view
    required property SplashScreen screen
    color: AppTheme.splashBackground

    Item {
        id: mark
        anchors.centerIn: parent
        width: AppTheme.rs(240)
        height: logo.status === Image.Ready ? width * logo.implicitHeight / Math.max(1, logo.implicitWidth)
                                            : wordmark.implicitHeight
        opacity: 0
        scale: 0.94

        Image {
            id: logo
            anchors.fill: parent
            source: view.screen.logoSource
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            visible: status === Image.Ready
        }
        // Without its logo the app still introduces itself.
        Label {
            id: wordmark
            anchors.centerIn: parent
            visible: logo.status === Image.Error
            text: "Lumora"
            color: AppTheme.accent
            font.pixelSize: AppTheme.rt(AppTheme.displayMedium.size)
            font.weight: Font.Bold
        }

        ParallelAnimation {
            running: true
            NumberAnimation { target: mark; property: "opacity"; from: 0; to: 1; duration: 650; easing.type: Easing.OutCubic }
            NumberAnimation { target: mark; property: "scale"; from: 0.94; to: 1.0; duration: 650; easing.type: Easing.OutCubic }
        }
    }
}
