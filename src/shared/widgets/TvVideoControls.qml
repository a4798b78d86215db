import QtQuick
import Lumora

// The full-screen player's controls, drawn from a TvVideoControlsState: the top bar (back, title,
// full screen), the timeline and the bottom bar, the seek overlay, the buffering spinner and the
// track menus. Keys never reach this view; taps, hovers, drags and scrolls call the state.
Item {
    id: root
    required property TvVideoControlsState controls

    readonly property int focused: controls.focusedControl
    readonly property bool menuOpen: controls.openMenu !== TvVideoControlsState.MenuNone
    // How much of the picture's bottom the controls cover while shown (subtitles move above it).
    readonly property real coveredBottom: controls.isVisible && !menuOpen ? bottomArea.height : 0

    function s(x) { return AppTheme.rs(x) }
    function t(x) { return AppTheme.rt(x) }

    // ---- the fading part ------------------------------------------------------------------
    Item {
        id: chrome
        anchors.fill: parent
        opacity: root.controls.isVisible ? 1 : 0
        enabled: root.controls.isVisible
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300 } }

        Rectangle {
            id: topArea
            anchors.left: parent.left
            anchors.right: parent.right
            height: root.s(150)
            gradient: Gradient {
                GradientStop { position: 0.0; color: AppTheme.withAlpha(AppTheme.black, 0.8) }
                GradientStop { position: 1.0; color: "transparent" }
            }
            PlayerButton {
                id: backButton
                control: TvVideoControlsState.Back
                icon: "arrow_back"
                hint: "Back"
                hintBelow: true
                x: root.s(40); y: root.s(32)
            }
            Label {
                anchors.left: backButton.right
                anchors.leftMargin: root.s(24)
                anchors.right: fullButton.left
                anchors.rightMargin: root.s(24)
                anchors.verticalCenter: backButton.verticalCenter
                text: root.controls.title
                elide: Text.ElideRight
                color: AppTheme.text
                font.pixelSize: root.t(32)
                font.weight: Font.Bold
            }
            PlayerButton {
                id: fullButton
                control: TvVideoControlsState.Fullscreen
                icon: "fullscreen"
                hint: "Full screen"
                hintBelow: true
                anchors.right: parent.right
                anchors.rightMargin: root.s(40)
                y: root.s(32)
            }
        }

        Rectangle {
            id: bottomArea
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: root.s(230)
            opacity: root.menuOpen ? 0 : 1
            enabled: !root.menuOpen
            Behavior on opacity { NumberAnimation { duration: 150 } }
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: AppTheme.withAlpha(AppTheme.black, 0.85) }
            }

            // Timeline: elapsed, bar, total.
            Item {
                id: timeline
                x: root.s(48)
                width: parent.width - 2 * x
                y: root.s(40)
                height: root.s(48)
                readonly property bool active: root.focused === TvVideoControlsState.Timeline || root.controls.seeking
                Label {
                    id: elapsed
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controls.elapsedText
                    color: root.controls.seeking ? AppTheme.accent : AppTheme.text
                    font.pixelSize: root.t(22)
                    font.weight: root.controls.seeking ? Font.Bold : Font.Medium
                }
                Label {
                    id: total
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controls.totalText
                    color: AppTheme.text
                    font.pixelSize: root.t(22)
                    font.weight: Font.Medium
                }
                Item {
                    id: bar
                    anchors.left: elapsed.right
                    anchors.leftMargin: root.s(24)
                    anchors.right: total.left
                    anchors.rightMargin: root.s(24)
                    anchors.verticalCenter: parent.verticalCenter
                    height: root.s(40)
                    Rectangle {
                        id: groove
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: timeline.active ? root.s(8) : root.s(5)
                        radius: height / 2
                        color: AppTheme.withAlpha(AppTheme.white, 0.2)
                        Rectangle {
                            height: parent.height; radius: parent.radius
                            width: parent.width * root.controls.bufferedFraction
                            color: AppTheme.withAlpha(AppTheme.white, 0.35)
                        }
                        Rectangle {
                            height: parent.height; radius: parent.radius
                            width: parent.width * root.controls.playedFraction
                            color: AppTheme.accent
                        }
                    }
                    Rectangle {
                        readonly property real size: timeline.active ? root.s(24) : root.s(14)
                        width: size; height: size; radius: size / 2
                        x: bar.width * root.controls.playedFraction - size / 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: timeline.active ? AppTheme.accent : AppTheme.white
                        border.width: timeline.active ? root.s(3) : 0
                        border.color: AppTheme.white
                    }
                    // The hovered time, above the bar.
                    Rectangle {
                        visible: root.controls.hovering
                        width: hoverLabel.width + root.s(20)
                        height: hoverLabel.height + root.s(10)
                        radius: root.s(6)
                        color: AppTheme.withAlpha(AppTheme.black, 0.85)
                        x: Math.max(0, Math.min(bar.width - width, bar.width * root.controls.hoverFraction - width / 2))
                        y: -height - root.s(8)
                        Label {
                            id: hoverLabel
                            anchors.centerIn: parent
                            text: root.controls.hoverText
                            color: AppTheme.white
                            font.pixelSize: root.t(18)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        property bool dragging: false
                        property real pressX: 0
                        function fraction(x) { return Math.max(0, Math.min(1, x / Math.max(1, width))) }
                        onPositionChanged: (mouse) => {
                            root.controls.hoverTimeline(fraction(mouse.x))
                            if (pressed && (dragging || Math.abs(mouse.x - pressX) > 6)) {
                                dragging = true
                                root.controls.dragTimeline(fraction(mouse.x))
                            }
                        }
                        onExited: root.controls.leaveTimeline()
                        onPressed: (mouse) => { pressX = mouse.x; dragging = false }
                        onReleased: (mouse) => {
                            if (dragging)
                                root.controls.releaseTimeline()
                            else
                                root.controls.tapTimeline(fraction(mouse.x))
                            dragging = false
                        }
                        onWheel: (wheel) => {
                            const d = wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : -wheel.angleDelta.x
                            root.controls.scrollTimeline(d > 0 ? 1 : -1)
                        }
                    }
                }
            }

            Row {
                id: buttons
                x: root.s(48)
                anchors.top: timeline.bottom
                anchors.topMargin: root.s(24)
                spacing: root.s(20)
                PlayerButton {
                    control: TvVideoControlsState.PlayPause
                    icon: root.controls.playing ? "pause" : "play_arrow"
                    hint: root.controls.playing ? "Pause" : "Play"
                    primary: true
                }
                PlayerButton {
                    visible: root.controls.hasNextEpisode
                    control: TvVideoControlsState.NextEpisode
                    icon: "skip_next"
                    label: "Next Episode"
                    grow: 1.05
                }
                // Volume: the bar shows while focused or editing.
                Rectangle {
                    id: volume
                    readonly property bool focused: root.focused === TvVideoControlsState.Volume
                    readonly property bool open: focused || root.controls.volumeEditing
                    height: root.s(64)
                    width: root.s(64) + (open ? root.s(170) : 0)
                    radius: height / 2
                    scale: focused ? 1.05 : 1
                    color: focused ? AppTheme.withAlpha(AppTheme.white, 0.2) : "transparent"
                    border.width: root.controls.volumeEditing ? root.s(2) : 0
                    border.color: AppTheme.accent
                    Behavior on width { NumberAnimation { duration: 150 } }
                    Icon {
                        x: root.s(14)
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.controls.volume <= 0 ? "volume_off" : "volume_up"
                        size: root.s(36)
                        color: AppTheme.white
                    }
                    Rectangle {
                        visible: volume.open
                        x: root.s(68)
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.s(150); height: root.s(6); radius: height / 2
                        color: AppTheme.withAlpha(AppTheme.white, 0.25)
                        Rectangle {
                            height: parent.height; radius: parent.radius
                            width: parent.width * root.controls.volume / 100
                            color: root.controls.volumeEditing ? AppTheme.accent : AppTheme.white
                        }
                    }
                    TapHandler { onTapped: root.controls.toggleVolumeEditing() }
                }
                PlayerButton { control: TvVideoControlsState.Audio; icon: "audiotrack"; hint: "Audio" }
                PlayerButton { control: TvVideoControlsState.Subtitles; icon: "subtitles"; hint: "Subtitles" }
                PlayerButton { control: TvVideoControlsState.SubtitleSize; icon: "format_size"; hint: "Subtitle size" }
                PlayerButton { control: TvVideoControlsState.AspectRatio; icon: "aspect_ratio"; hint: "Aspect ratio" }
            }
        }
    }

    // ---- seek overlay ----------------------------------------------------------------------
    Rectangle {
        visible: root.controls.seeking
        anchors.centerIn: parent
        width: root.s(540)
        height: seekColumn.height + root.s(48)
        radius: root.s(20)
        color: AppTheme.withAlpha(AppTheme.black, 0.78)
        Column {
            id: seekColumn
            anchors.centerIn: parent
            spacing: root.s(16)
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.controls.seekHeadline
                color: AppTheme.withAlpha(AppTheme.white, 0.7)
                font.pixelSize: root.t(18)
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: root.s(18)
                Icon { name: "fast_rewind"; size: root.s(40); color: AppTheme.white; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    text: root.controls.seekOffsetText
                    color: AppTheme.accent
                    font.pixelSize: root.t(48)
                    font.weight: Font.Bold
                }
                Icon { name: "fast_forward"; size: root.s(40); color: AppTheme.white; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: root.s(10)
                Repeater {
                    model: [{ label: "10s", step: 10 }, { label: "30s", step: 30 }, { label: "1m", step: 60 },
                            { label: "2m", step: 120 }, { label: "5m", step: 300 }]
                    delegate: Rectangle {
                        required property var modelData
                        readonly property bool lit: root.controls.currentStep === modelData.step
                        width: root.s(72); height: root.s(36); radius: height / 2
                        color: lit ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.12)
                        Label {
                            anchors.centerIn: parent
                            text: parent.modelData.label
                            color: parent.lit ? AppTheme.accentForeground : AppTheme.white
                            font.pixelSize: root.t(16)
                            font.weight: Font.Bold
                        }
                    }
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.controls.seekTimesText
                color: AppTheme.white
                font.pixelSize: root.t(20)
            }
        }
    }

    // ---- buffering -------------------------------------------------------------------------
    Item {
        id: spinner
        visible: root.controls.showSpinner
        anchors.centerIn: parent
        width: root.s(56); height: width
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: root.s(5)
            border.color: AppTheme.withAlpha(AppTheme.accent, 0.3)
        }
        Rectangle {
            width: root.s(12); height: width; radius: width / 2
            color: AppTheme.accent
            x: spinner.width - width
            y: (spinner.height - height) / 2
        }
        NumberAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: spinner.visible }
    }

    // ---- track menu ------------------------------------------------------------------------
    Rectangle {
        anchors.fill: parent
        visible: root.menuOpen
        color: AppTheme.withAlpha(AppTheme.black, 0.45)
        TapHandler { onTapped: root.controls.closeMenu() }
    }
    Rectangle {
        id: menu
        visible: root.menuOpen
        anchors.right: parent.right
        width: Math.max(280, Math.min(480, root.s(400)))
        height: parent.height
        color: AppTheme.surface
        Row {
            id: menuHeader
            x: root.s(24); y: root.s(32)
            spacing: root.s(14)
            Icon {
                name: root.controls.openMenu === TvVideoControlsState.MenuAudio ? "audiotrack" : "subtitles"
                size: root.s(30)
                color: AppTheme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: root.controls.menuTitle
                color: AppTheme.text
                font.pixelSize: root.t(26)
                font.weight: Font.Bold
            }
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: root.s(20)
            y: root.s(32)
            name: "close"; size: root.s(30); color: AppTheme.white
            TapHandler { onTapped: root.controls.closeMenu() }
        }
        Label {
            visible: root.controls.menuItems.length === 0
            anchors.top: menuHeader.bottom
            anchors.topMargin: root.s(32)
            x: root.s(24)
            text: root.controls.menuEmptyText
            color: AppTheme.textMuted
            font.pixelSize: root.t(20)
        }
        ListView {
            id: menuList
            anchors.top: menuHeader.bottom
            anchors.topMargin: root.s(24)
            anchors.bottom: parent.bottom
            x: root.s(12)
            width: parent.width - 2 * x
            clip: true
            model: root.controls.menuItems
            currentIndex: root.controls.menuIndex
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: Rectangle {
                id: menuRow
                required property int index
                required property var modelData
                readonly property bool focused: root.focused === TvVideoControlsState.MenuItem && root.controls.menuIndex === index
                width: ListView.view.width
                height: root.s(64)
                radius: root.s(10)
                color: focused ? AppTheme.glass14 : "transparent"
                border.width: focused ? root.s(2) : 0
                border.color: AppTheme.accent
                Label {
                    x: root.s(16)
                    width: parent.width - root.s(72)
                    anchors.verticalCenter: parent.verticalCenter
                    text: menuRow.modelData.title
                    elide: Text.ElideRight
                    color: menuRow.modelData.current ? AppTheme.accent : AppTheme.text
                    font.pixelSize: root.t(22)
                    font.weight: menuRow.modelData.current ? Font.Bold : Font.Normal
                }
                Icon {
                    visible: menuRow.modelData.current
                    anchors.right: parent.right
                    anchors.rightMargin: root.s(16)
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"; size: root.s(28); color: AppTheme.accent
                }
                TapHandler { onTapped: root.controls.chooseMenuItem(menuRow.index) }
            }
        }
    }

    // A round button of the bars: focused, it grows and gets a light round background.
    component PlayerButton: Rectangle {
        id: button
        property int control
        property string icon
        property string label
        // What an icon-only button does, named beside it while it has the focus.
        property string hint
        property bool hintBelow: false
        property bool primary: false
        property real grow: 1.15
        readonly property bool focused: root.focused === control
        height: root.s(64)
        width: label === "" ? height : buttonRow.width + root.s(36)
        radius: height / 2
        scale: focused ? grow : 1
        Behavior on scale { NumberAnimation { duration: 120 } }
        // Focus must stand out on any picture: a solid accent fill with a white ring.
        color: focused ? AppTheme.accent
                       : primary ? AppTheme.glass14 : "transparent"
        border.width: focused ? root.s(3) : 0
        border.color: AppTheme.white
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: root.s(8)
            Icon {
                name: button.icon
                size: root.s(36)
                color: button.focused ? AppTheme.accentForeground : AppTheme.white
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                visible: button.label !== ""
                text: button.label
                color: button.focused ? AppTheme.accentForeground : AppTheme.white
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: root.t(20)
                font.weight: Font.DemiBold
            }
        }
        Rectangle {
            visible: button.focused && button.hint !== "" && button.label === ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: button.hintBelow ? parent.height + root.s(12) : -height - root.s(12)
            width: hintText.implicitWidth + root.s(24)
            height: hintText.implicitHeight + root.s(12)
            radius: height / 2
            color: AppTheme.withAlpha(AppTheme.black, 0.8)
            // The button grows while focused; its name keeps its size.
            scale: 1 / button.scale
            Label {
                id: hintText
                anchors.centerIn: parent
                text: button.hint
                color: AppTheme.white
                font.pixelSize: root.t(18)
                font.weight: Font.DemiBold
            }
        }
        TapHandler { onTapped: root.controls.activate(button.control) }
    }
}
