import QtQuick
import Lumora

// The trailer dialog over a details screen: a black backdrop that closes it when clicked, and a
// panel with a header (badge, name, close), the picture or its loading / not-found state, and a
// footer with Play/Pause and the progress while the trailer plays. TrailerModal decides
// everything; this only draws it.
Item {
    id: root
    property TrailerModalHost host: null
    readonly property TrailerModal modal: host ? host.modal : null
    readonly property TrailerSession session: modal ? modal.session : null
    readonly property var texts: modal ? modal.texts : ({})

    anchors.fill: parent
    visible: modal !== null

    Rectangle {
        anchors.fill: parent
        color: AppTheme.black
        opacity: 0.85
        TapHandler { onTapped: if (root.modal) root.modal.close() }
    }

    Rectangle {
        id: panel
        width: Math.max(400, Math.min(960, root.width * 0.72))
        height: Math.max(320, Math.min(580, root.height * 0.78))
        anchors.centerIn: parent
        radius: 12
        color: AppTheme.surface
        clip: true
        // Clicks on the panel stay on the panel.
        TapHandler {}

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 56

            Rectangle {
                id: badge
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                width: badgeText.implicitWidth + 16
                height: 24
                radius: 4
                color: AppTheme.accent
                Label {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.texts.badge || ""
                    color: AppTheme.accentForeground
                    font { pixelSize: 12; weight: Font.Bold; letterSpacing: 1 }
                }
            }
            Label {
                anchors {
                    left: badge.right; leftMargin: 12; right: closeButton.left; rightMargin: 12
                    verticalCenter: parent.verticalCenter
                }
                text: root.modal ? root.modal.name : ""
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppTheme.text
                font { pixelSize: 18; weight: Font.DemiBold }
            }
            FocusableButton {
                id: closeButton
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                padding: 6
                focusScale: 1.15
                focused: root.modal !== null && root.modal.focusedButton === "close"
                onPressed: root.modal.press("close")
                Icon { name: "close"; size: 22 }
            }
        }

        Rectangle {
            id: body
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
            color: AppTheme.black

            Loader {
                anchors.fill: parent
                active: root.session !== null && root.session.hasVideo && root.modal.player !== null
                        && !root.modal.failed
                sourceComponent: VideoView {
                    player: root.modal.player
                    fit: "contain"
                }
            }

            Column {
                anchors.centerIn: parent
                spacing: 14
                visible: root.session !== null && root.session.loading
                Spinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 44
                    running: root.session !== null && root.session.loading
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.texts.modalLoading || ""
                    color: AppTheme.text
                    font { pixelSize: 16; weight: Font.Medium }
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, body.width - 48)
                    text: root.modal ? root.modal.name : ""
                    elide: Text.ElideRight
                    color: AppTheme.textMuted
                    font { pixelSize: 14 }
                }
            }

            Column {
                anchors.centerIn: parent
                width: body.width - 64
                spacing: 16
                visible: root.modal !== null && root.modal.failed
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "videocam_off"
                    size: 48
                    color: AppTheme.textMuted
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.texts.modalFailed || ""
                    color: AppTheme.text
                    font { pixelSize: 16 }
                }
            }

            Column {
                anchors.centerIn: parent
                width: body.width - 64
                spacing: 16
                visible: root.session !== null && !root.session.loading && root.session.errorMessage !== ""
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "videocam_off"
                    size: 48
                    color: AppTheme.textMuted
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.session ? root.session.errorMessage : ""
                    color: AppTheme.text
                    font { pixelSize: 16 }
                }
                FocusableButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    focused: root.modal !== null && root.modal.focusedButton === "errorClose"
                    onPressed: root.modal.press("errorClose")
                    Label {
                        text: root.texts.close || ""
                        color: AppTheme.text
                        font { pixelSize: 16; weight: Font.DemiBold }
                    }
                }
            }
        }

        Item {
            id: footer
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            readonly property bool shown: root.session !== null && root.session.hasVideo
                                          && !root.modal.failed
            height: shown ? 64 : 0
            visible: shown

            FocusableButton {
                id: playPause
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                padding: 8
                focused: root.modal !== null && root.modal.focusedButton === "playPause"
                onPressed: root.modal.press("playPause")
                Row {
                    spacing: 6
                    Icon {
                        name: root.session && root.session.playing ? "pause" : "play_arrow"
                        size: 22
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.session && root.session.playing ? root.texts.pause || "" : root.texts.play || ""
                        color: AppTheme.text
                        font { pixelSize: 15; weight: Font.DemiBold }
                    }
                }
            }
            Label {
                id: position
                anchors { left: playPause.right; leftMargin: 16; verticalCenter: parent.verticalCenter }
                text: root.session ? root.session.positionText : ""
                color: AppTheme.text
                font { pixelSize: 14 }
            }
            Rectangle {
                anchors {
                    left: position.right; leftMargin: 12; right: duration.left; rightMargin: 12
                    verticalCenter: parent.verticalCenter
                }
                height: 4
                radius: 2
                color: AppTheme.track
                Rectangle {
                    width: parent.width * (root.session ? root.session.progress : 0)
                    height: parent.height
                    radius: 2
                    color: AppTheme.accent
                }
            }
            Label {
                id: duration
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: root.session ? root.session.durationText : ""
                color: AppTheme.text
                font { pixelSize: 14 }
            }
        }
    }
}
