import QtQuick
import Lumora

// The view of VideoPlayerScreen: the picture filling the window, the TV controls over it and the
// short notices of the picture mode and subtitle size at the top centre.
Rectangle {
    id: view
    required property VideoPlayerScreen screen
    color: AppTheme.black

    // Made with the player: a screen without a playable address draws no picture.
    Loader {
        anchors.fill: parent
        active: view.screen.playback.player !== null
        sourceComponent: VideoView {
            player: view.screen.playback.player
            fit: view.screen.playback.fit
            boxRatio: view.screen.playback.forcedRatio
            subtitleSize: AppTheme.rt(view.screen.subtitleSize)
            // While the controls cover the bottom of the picture the subtitles sit above them.
            subtitleBottomInset: controlsView.coveredBottom
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: view.screen.pointerHidden ? Qt.BlankCursor : Qt.ArrowCursor
        onPositionChanged: view.screen.pointerMoved()
        onClicked: view.screen.tapScreen()
    }

    ReconnectingBadge {
        anchors.centerIn: parent
        scale: AppTheme.rs(1)
        visible: view.screen.playback.reconnecting
    }

    VolumeBadge {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: AppTheme.rs(140)
        scale: AppTheme.rs(1)
        playback: view.screen.playback
    }

    TvVideoControls {
        id: controlsView
        anchors.fill: parent
        controls: view.screen.controls
    }

    PlayerEndPanelView {
        anchors.fill: parent
        panel: view.screen.endPanel
    }

    PlaybackErrorPanel {
        anchors.centerIn: parent
        scale: AppTheme.rs(1)
        panel: view.screen.playback.failure
    }

    Rectangle {
        visible: view.screen.toastText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: AppTheme.rs(48)
        width: toastRow.width + AppTheme.rs(40)
        height: AppTheme.rs(60)
        radius: height / 2
        color: AppTheme.withAlpha(AppTheme.black, 0.8)
        Row {
            id: toastRow
            anchors.centerIn: parent
            spacing: AppTheme.rs(12)
            Icon {
                name: view.screen.toastIcon
                size: AppTheme.rs(28)
                color: AppTheme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: view.screen.toastText
                color: AppTheme.white
                font.pixelSize: AppTheme.rt(22)
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
