import QtQuick
import Lumora

// Live TV's full screen, drawn over the picture: the top bar with the channel's identity and the
// clock, the row of controls and the quick channel drawer. It fills the window (a smaller variant
// below 900 pixels wide), binds to the screen and calls its actions on taps; it decides nothing.
Item {
    id: view
    required property LiveTvScreen screen
    visible: screen.isFullscreen
    readonly property color accent: AppTheme.accent
    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex
    readonly property bool compact: width < 900
    readonly property alias drawerList: drawerList
    // How much of the picture's bottom the control bar covers while it shows.
    readonly property real coveredBottom: barsVisible ? controlBar.height + controlBar.anchors.bottomMargin : 0
    readonly property bool barsVisible: view.screen.showOverlay && !view.screen.isDrawerOpen
    readonly property real k: view.compact ? 0.7 : 1.0

    Item {
        anchors.fill: parent
        TapHandler {
            onTapped: view.screen.tapVideo()
            onDoubleTapped: view.screen.toggleFullscreen()
        }
    }

    // A live stream that dropped comes back by itself; until then the viewer is told.
    ReconnectingBadge {
        anchors.centerIn: parent
        scale: view.k
        visible: view.screen.playback.reconnecting
    }

    // A channel that stays dead: what happened, with Retry and the next channel.
    PlaybackErrorPanel {
        anchors.centerIn: parent
        scale: view.k * Math.min(1, (view.width - 32) / width)
        panel: view.screen.playback.failure
    }

    VolumeBadge {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 140 * view.k
        scale: view.k
        playback: view.screen.playback
        z: 10
    }

    // Top bar
    Rectangle {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(120 * view.k, identityRow.y + identityRow.height + 28 * view.k)
        opacity: view.barsVisible ? 1 : 0
        enabled: view.barsVisible
        Behavior on opacity { NumberAnimation { duration: 250 } }
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.withAlpha(AppTheme.black, 0.85) }
            GradientStop { position: 1.0; color: "transparent" }
        }
        // The bar's fade thins out where the programme lines sit: a plate keeps them readable
        // over a bright picture.
        Rectangle {
            x: identityText.x + identityRow.x - 12 * view.k
            y: identityRow.y + identityText.y - 8 * view.k
            width: identityText.width + 24 * view.k
            height: identityText.height + 16 * view.k
            radius: 10 * view.k
            color: AppTheme.scrimLight
        }
        Row {
            id: identityRow
            x: 28 * view.k
            y: 20 * view.k
            spacing: 18 * view.k
            OverlayButton { id: exitButton; control: 0; icon: "arrow_back"; round: true }
            // The channel's number in the list, as the remote's digits reach it.
            Rectangle {
                id: fsNumber
                visible: view.screen.playingNumber > 0
                width: visible ? Math.max(height, fsNumberText.implicitWidth + 20 * view.k) : 0
                height: (view.compact ? 42 : 56)
                radius: 8
                color: AppTheme.accentTint15
                border.width: 1.5
                border.color: view.accent
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    id: fsNumberText
                    anchors.centerIn: parent
                    text: view.screen.playingNumber
                    color: view.accent
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 28 * view.k
                    font.weight: Font.ExtraBold
                }
            }
            Rectangle {
                id: fsLogoBox
                width: (view.compact ? 42 : 56); height: width; radius: 8
                color: AppTheme.withAlpha(AppTheme.white, 0.08)
                anchors.verticalCenter: parent.verticalCenter
                readonly property string logo: view.screen.playingLogo
                RemoteImage { id: fsLogo; anchors.fill: parent; anchors.margins: 4; address: parent.logo; fillMode: Image.PreserveAspectFit; visible: status === Image.Ready }
                Icon { anchors.centerIn: parent; name: "live_tv"; size: parent.width * 0.6; visible: fsLogo.status !== Image.Ready; color: AppTheme.white }
            }
            Column {
                id: identityText
                anchors.verticalCenter: parent.verticalCenter
                // Long names give way to the badges and the clock on the right.
                width: Math.max(0, topBar.width - identityRow.x - exitButton.width - fsLogoBox.width
                                   - (fsNumber.visible ? fsNumber.width + identityRow.spacing : 0)
                                   - 2 * identityRow.spacing - statusRow.width - 2 * statusRow.anchors.rightMargin)
                Row {
                    spacing: 12
                    Label {
                        id: fsName
                        width: Math.min(implicitWidth, identityText.width - fsCategory.width - 12)
                        elide: Text.ElideRight
                        text: view.screen.playingFullscreenName
                        color: AppTheme.white
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 30 * view.k
                        font.weight: Font.Bold
                    }
                    Label {
                        id: fsCategory
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        width: Math.min(implicitWidth, identityText.width * 0.4)
                        elide: Text.ElideRight
                        text: view.screen.overlayCategory
                        color: AppTheme.withAlpha(AppTheme.white, 0.70)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 18 * view.k
                    }
                }
                Label {
                    visible: text !== ""
                    width: Math.min(implicitWidth, identityText.width)
                    elide: Text.ElideRight
                    text: view.screen.overlayNowTitle
                    color: view.accent
                    style: Text.Raised
                    styleColor: AppTheme.scrim
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20 * view.k
                }
                // How far the programme on air has come, with its times.
                Row {
                    visible: view.screen.overlayNowTitle !== ""
                    spacing: 12 * view.k
                    topPadding: 4 * view.k
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(320 * view.k, identityText.width * 0.5)
                        height: 6 * view.k
                        radius: height / 2
                        color: AppTheme.withAlpha(AppTheme.white, 0.2)
                        Rectangle {
                            height: parent.height
                            radius: parent.radius
                            width: parent.width * Math.max(0, Math.min(1, view.screen.epgNow.progress || 0))
                            color: view.accent
                        }
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.screen.epgNow.timeRange || ""
                        color: AppTheme.withAlpha(AppTheme.white, 0.75)
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16 * view.k
                    }
                }
                Label {
                    visible: text !== ""
                    width: Math.min(implicitWidth, identityText.width)
                    elide: Text.ElideRight
                    text: view.screen.overlayNextTitle
                    color: AppTheme.withAlpha(AppTheme.white, 0.75)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 18 * view.k
                }
            }
        }
        Row {
            id: statusRow
            anchors.right: parent.right
            anchors.rightMargin: 28 * view.k
            y: 30 * view.k
            spacing: 14 * view.k
            Rectangle {
                width: liveRow.width + 20; height: 34 * view.k; radius: 6
                color: AppTheme.errorColor
                Row {
                    id: liveRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle { width: 8; height: 8; radius: 4; color: AppTheme.white; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: "LIVE"; color: AppTheme.white; font.family: AppTheme.fontFamily; font.pixelSize: 16 * view.k; font.weight: Font.ExtraBold }
                }
            }
            Rectangle {
                width: aspectText.width + 20; height: 34 * view.k; radius: 6
                color: AppTheme.withAlpha(AppTheme.white, 0.12)
                Label { id: aspectText; anchors.centerIn: parent; text: view.screen.aspectMode; color: AppTheme.white; font.family: AppTheme.fontFamily; font.pixelSize: 16 * view.k }
            }
            Label {
                text: view.screen.clockText
                color: AppTheme.white
                font.family: AppTheme.fontFamily
                font.pixelSize: 26 * view.k
                font.weight: Font.DemiBold
            }
        }
    }

    // Control bar
    Rectangle {
        id: controlBar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40 * view.k
        width: controlRow.width + 40 * view.k
        height: controlRow.height + 24 * view.k
        radius: height / 2
        // Even the compact bar is wider than a very narrow window: shrink it rather than cut it.
        scale: Math.min(1, (view.width - 16) / width)
        transformOrigin: Item.Bottom
        color: AppTheme.withAlpha(AppTheme.black, 0.7)
        opacity: view.barsVisible ? 1 : 0
        enabled: view.barsVisible
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Row {
            id: controlRow
            anchors.centerIn: parent
            spacing: 14 * view.k
            OverlayButton { control: 1; icon: "skip_previous"; label: "Prev" }
            OverlayButton { control: 2; icon: view.screen.playerIsPlaying ? "pause" : "play_arrow"; primary: true }
            OverlayButton { control: 3; icon: "skip_next"; label: "Next" }
            Rectangle { width: 1; height: 40 * view.k; color: AppTheme.withAlpha(AppTheme.white, 0.3); anchors.verticalCenter: parent.verticalCenter }
            OverlayButton { control: 4; icon: "list"; label: "Channels" }
            OverlayButton { control: 5; icon: "aspect_ratio"; label: view.screen.aspectMode }
            OverlayButton {
                control: 6
                readonly property bool fav: view.screen.playingIsFavorite
                icon: fav ? "favorite" : "favorite_border"
                iconColor: fav ? view.accent : AppTheme.white
                label: "Fav"
            }
        }
    }

    // Quick channel drawer
    Rectangle {
        id: drawer
        visible: view.screen.isDrawerOpen
        width: Math.max(280, Math.min(440, parent.width * 0.45))
        height: parent.height
        color: AppTheme.liveDrawerFill
        Row {
            id: drawerHeader
            x: 20; y: 20
            spacing: 12
            Icon { name: "live_tv"; size: 28; color: view.accent; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: "Channels (" + view.screen.channels.count + ")"
                color: AppTheme.white
                font.family: AppTheme.fontFamily
                font.pixelSize: 24
                font.weight: Font.Bold
            }
        }
        Icon {
            anchors.right: parent.right; anchors.rightMargin: 16; y: 20
            name: "close"; size: 28; color: AppTheme.white
            TapHandler { onTapped: view.screen.closeDrawer() }
        }
        ListView {
            id: drawerList
            readonly property real rowHeight: 64
            anchors.top: drawerHeader.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            x: 10
            width: parent.width - 20
            clip: true
            cacheBuffer: 500
            reuseItems: true
            model: view.screen.isDrawerOpen ? view.screen.channels : null
            delegate: Rectangle {
                id: drawerRow
                required property int index
                required property var model
                readonly property bool focused: view.area === "drawer" && view.at === index
                readonly property bool playing: view.screen.playingId !== "" && String(model.id) === view.screen.playingId
                width: ListView.view.width
                height: drawerList.rowHeight - 4
                radius: 8
                color: playing ? AppTheme.accentTint15 : "transparent"
                border.width: focused || playing ? 2 : 0
                border.color: focused ? AppTheme.white : view.accent
                Label {
                    id: drawerNumber
                    x: 10; width: 50
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: drawerRow.index + 1
                    color: drawerRow.playing ? view.accent : AppTheme.textDim
                    font.family: AppTheme.fontFamily
                    font.pixelSize: view.screen.fontSize ? view.screen.fontSize.numberSize : 20
                    font.weight: Font.Bold
                }
                Icon {
                    id: drawerPlay
                    anchors.left: drawerNumber.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "play_arrow"; size: 22
                    width: drawerRow.playing ? 26 : 0
                    visible: drawerRow.playing
                    color: view.accent
                }
                TvMarqueeText {
                    anchors.left: drawerPlay.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: drawerRow.model.name || "Channel"
                    isActive: drawerRow.focused
                    color: AppTheme.white
                    font.pixelSize: view.screen.fontSize ? view.screen.fontSize.titleSize : 25
                    font.weight: Font.Bold
                }
                TapHandler { onTapped: view.screen.selectDrawerRow(drawerRow.index) }
            }
        }
    }

    // The shared control button, bound to the screen's control row by its index.
    component OverlayButton: ControlButton {
        property int control
        focused: view.area === "controls" && view.at === control
        k: view.k
        onTapped: view.screen.runControl(control)
    }
}
