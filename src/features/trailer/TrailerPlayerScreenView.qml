import QtQuick
import Lumora

// The trailer full screen: the picture on black, the loading state, the not-found card, and the
// top and bottom bars that fade with `controlsVisible`. TrailerPlayerScreen decides everything.
Rectangle {
    id: view
    required property TrailerPlayerScreen screen
    readonly property TrailerSession session: screen.session
    readonly property var texts: screen.texts
    readonly property real k: Math.min(width / 1920, height / 1080)
    color: AppTheme.black

    Loader {
        anchors.fill: parent
        active: view.session.hasVideo && view.screen.player !== null
        sourceComponent: VideoView {
            player: view.screen.player
            fit: "contain"
            subtitleSize: 48 * view.k
        }
    }
    TapHandler { onTapped: view.screen.wakeControls() }

    Column {
        anchors.centerIn: parent
        spacing: 20 * view.k
        visible: view.session.loading
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 72 * view.k
            running: view.session.loading
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.texts.screenLoading
            color: AppTheme.text
            font { pixelSize: 28 * view.k; weight: Font.DemiBold }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, view.width * 0.8)
            elide: Text.ElideRight
            text: view.screen.title
            color: AppTheme.textMuted
            font { pixelSize: 20 * view.k }
        }
    }

    Rectangle {
        id: errorCard
        visible: !view.session.loading && view.session.errorMessage !== ""
        anchors.centerIn: parent
        width: 640 * view.k
        height: errorColumn.implicitHeight + 64 * view.k
        radius: 16 * view.k
        color: AppTheme.surface
        border.color: AppTheme.outline
        border.width: 1
        Column {
            id: errorColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 32 * view.k }
            spacing: 18 * view.k
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "videocam_off"
                size: 64 * view.k
                color: AppTheme.textMuted
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: view.texts.unavailable
                color: AppTheme.text
                font { pixelSize: 30 * view.k; weight: Font.Bold }
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: view.session.errorMessage
                color: AppTheme.textMuted
                font { pixelSize: 20 * view.k }
            }
            FocusableButton {
                width: parent.width
                focused: view.screen.focusArea === "errorBack"
                onPressed: view.screen.press("errorBack")
                Rectangle {
                    width: parent.width
                    height: 56 * view.k
                    radius: 8 * view.k
                    color: AppTheme.accent
                    Label {
                        anchors.centerIn: parent
                        text: view.texts.backToDetails
                        color: AppTheme.buttonText
                        font { pixelSize: 22 * view.k; weight: Font.DemiBold }
                    }
                }
            }
        }
    }

    PlaybackErrorPanel {
        anchors.centerIn: parent
        scale: view.k
        panel: view.screen.playback.failure
    }

    // ---- top bar -----------------------------------------------------------------------------
    Rectangle {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 140 * view.k
        visible: opacity > 0
        opacity: view.screen.controlsVisible && view.session.errorMessage === "" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        gradient: Gradient {
            GradientStop { position: 0; color: AppTheme.withAlpha(AppTheme.black, 0.85) }
            GradientStop { position: 1; color: "transparent" }
        }
        Row {
            anchors { left: parent.left; leftMargin: 40 * view.k; top: parent.top; topMargin: 32 * view.k }
            spacing: 24 * view.k
            FocusableButton {
                padding: 10 * view.k
                focusScale: 1.15
                focused: view.screen.focusArea === "back"
                onPressed: view.screen.press("back")
                Icon { name: "arrow_back"; size: 36 * view.k }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6 * view.k
                Row {
                    spacing: 12 * view.k
                    Rectangle {
                        width: badgeText.implicitWidth + 20 * view.k
                        height: 28 * view.k
                        radius: 4 * view.k
                        color: AppTheme.accent
                        Label {
                            id: badgeText
                            anchors.centerIn: parent
                            text: view.texts.badge
                            color: AppTheme.accentForeground
                            font { pixelSize: 16 * view.k; weight: Font.Bold; letterSpacing: 1 }
                        }
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.screen.isSeries ? view.texts.seriesPreview : view.texts.movieTrailer
                        color: AppTheme.textMuted
                        font { pixelSize: 18 * view.k }
                    }
                }
                Label {
                    width: view.width - 240 * view.k
                    text: view.screen.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppTheme.text
                    font { pixelSize: 34 * view.k; weight: Font.Bold }
                }
            }
        }
    }

    // ---- bottom bar --------------------------------------------------------------------------
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 170 * view.k
        visible: opacity > 0
        opacity: view.screen.controlsVisible && view.session.hasVideo ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: AppTheme.withAlpha(AppTheme.black, 0.9) }
        }
        Rectangle {
            id: bar
            anchors { left: parent.left; right: parent.right; bottom: controls.top; margins: 48 * view.k; bottomMargin: 18 * view.k }
            height: 6 * view.k
            radius: height / 2
            color: AppTheme.withAlpha(AppTheme.white, 0.2)
            Rectangle {
                width: parent.width * view.session.progress
                height: parent.height
                radius: parent.radius
                color: AppTheme.accent
            }
        }
        Item {
            id: controls
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 48 * view.k; bottomMargin: 28 * view.k }
            height: 64 * view.k
            Label {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: view.session.positionText
                color: AppTheme.text
                font { pixelSize: 22 * view.k }
            }
            FocusableButton {
                anchors.centerIn: parent
                padding: 10 * view.k
                focusScale: 1.15
                focused: view.screen.focusArea === "playPause"
                onPressed: view.screen.press("playPause")
                Icon { name: view.session.playing ? "pause" : "play_arrow"; size: 44 * view.k }
            }
            Label {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: view.session.durationText
                color: AppTheme.text
                font { pixelSize: 22 * view.k }
            }
        }
    }

    VolumeBadge {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 140 * view.k
        scale: view.k
        playback: view.screen.playback
        z: 10
    }
}
