import QtQuick
import Lumora

// Home on a 1920 x 1080 canvas scaled to the window: header, area tiles, continue watching and
// the quick-access column. Focus and every action live in HomeScreen.
Rectangle {
    id: view
    required property HomeScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int index: screen.focusIndex
    readonly property var tiles: [
        ["tv", "Live TV", "Watch live channels\nand broadcasts", "Watch Live"],
        ["movie", "Movies", "Thousands of movies\non demand", "Browse Movies"],
        ["video_library", "Series", "Binge your favorite\nTV shows", "Browse Series"]
    ]
    readonly property var quickCards: [["favorite", "Favorites"], ["playlist_play", "Playlists"], ["history", "Catch Up"]]

    // The soft accent halo around a focused tile or card.
    component Glow: Rectangle {
        property real spread: 10
        anchors.fill: parent
        anchors.margins: -spread
        radius: parent.radius + spread
        color: "transparent"
        border.width: spread
        border.color: AppTheme.withAlpha(AppTheme.accent, 0.22)
    }

    component Round: Rectangle {
        id: round
        property string icon
        property string label
        property bool focused
        property bool spinning: false
        property real k: 1
        signal tapped()
        width: 52 * k; height: width; radius: width / 2
        color: focused ? AppTheme.accent : AppTheme.raised
        border.width: 2
        border.color: focused ? AppTheme.white : AppTheme.outline
        Icon {
            anchors.centerIn: parent
            name: round.icon
            size: 28 * round.k
            color: round.focused ? AppTheme.accentForeground : AppTheme.text
            RotationAnimation on rotation {
                running: round.spinning
                loops: Animation.Infinite
                from: 0; to: 360; duration: 1000
            }
        }
        // The focused button says what it does, under itself.
        Label {
            visible: round.focused && round.label !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.bottom
            anchors.topMargin: 6 * round.k
            text: round.label
            font.pixelSize: 16 * round.k
            font.weight: Font.DemiBold
            color: AppTheme.accent
        }
        TapHandler { onTapped: round.tapped() }
    }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        // Header. On a small window the canvas shrinks with it, so the header grows on the canvas
        // (up to 92) to stay readable; everything in it follows `k`. The growth follows the
        // canvas's shown height, which is the window's height in landscape and less in portrait.
        Item {
            id: header
            readonly property real grow: Math.max(1.0, Math.min(2.3, 1 / Math.max(0.01, canvas.canvasScale)))
            readonly property real k: height / 54
            x: 56; y: 28; width: 1808
            height: Math.max(54, Math.min(92, 54 * grow))
            Image {
                id: logo
                height: 40 * header.k
                fillMode: Image.PreserveAspectFit
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/assets/images/logo.png"
            }
            Row {
                id: wordmark
                visible: logo.status === Image.Error
                anchors.verticalCenter: parent.verticalCenter
                Label { text: "Lu"; color: AppTheme.accent; font.pixelSize: 30 * header.k; font.weight: Font.Black }
                Label { text: "mora"; font.pixelSize: 30 * header.k; font.weight: Font.Black }
            }
            // The space between the logo and the right-hand group; the playlist pill sits in its
            // middle.
            Item {
                id: pillSlot
                x: (logo.status === Image.Error ? wordmark.width : logo.width) + 24 * header.k
                width: rightGroup.x - x - 24 * header.k
                height: parent.height
                Rectangle {
                    id: pill
                    visible: view.screen.hasPlaylist
                    anchors.centerIn: parent
                    width: Math.min(pillRow.implicitWidth + 32 * header.k, parent.width)
                    height: 44 * header.k
                    radius: height / 2
                    readonly property bool focused: view.area === "header" && view.index === 0
                    color: focused ? AppTheme.raisedHigh : AppTheme.pillFill
                    border.width: focused ? 3 : 1
                    border.color: focused ? AppTheme.accent : AppTheme.outline
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 8 * header.k
                        Rectangle {
                            id: pillDot
                            width: 10 * header.k; height: width; radius: width / 2
                            anchors.verticalCenter: parent.verticalCenter
                            color: view.screen.expired ? AppTheme.errorColor : AppTheme.success
                        }
                        Label {
                            id: pillName
                            text: view.screen.playlistName
                            elide: Text.ElideRight
                            // Whatever the rest of the pill leaves; the name gives way first.
                            width: Math.max(0, Math.min(implicitWidth, pillSlot.width - 32 * header.k
                                    - pillDot.width - pillChevron.width - 2 * pillRow.spacing
                                    - (pillExpiry.visible ? pillBullet.implicitWidth + pillExpiry.implicitWidth
                                                            + 2 * pillRow.spacing : 0)))
                            font.pixelSize: 18 * header.k
                            font.weight: Font.DemiBold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            id: pillBullet
                            visible: view.screen.expiryText !== ""
                            text: "•"
                            color: AppTheme.textMuted
                            font.pixelSize: 18 * header.k
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            id: pillExpiry
                            visible: view.screen.expiryText !== ""
                            text: view.screen.expired ? "Expired" : view.screen.expiryText
                            color: view.screen.expired ? AppTheme.errorColor
                                 : (view.screen.expiryText === "Unlimited" ? AppTheme.success : AppTheme.textSoft)
                            font.pixelSize: 18 * header.k
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Icon { id: pillChevron; name: "expand_more"; size: 22 * header.k; color: AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                    }
                    TapHandler { onTapped: view.screen.activate("header", 0) }
                }
            }
            Row {
                id: rightGroup
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12 * header.k
                Rectangle {
                    id: modePill
                    readonly property bool focused: view.area === "header" && view.index === 1
                    anchors.verticalCenter: parent.verticalCenter
                    width: modeRow.implicitWidth + 28 * header.k
                    height: 44 * header.k
                    radius: height / 2
                    color: focused ? AppTheme.raisedHigh : AppTheme.pillFill
                    border.width: focused ? 3 : 1
                    border.color: focused ? AppTheme.accent : AppTheme.outline
                    Row {
                        id: modeRow
                        anchors.centerIn: parent
                        spacing: 8 * header.k
                        Icon {
                            name: view.screen.liteMode ? "bolt" : "auto_awesome"
                            size: 22 * header.k
                            color: view.screen.liteMode ? AppTheme.success : AppTheme.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            text: view.screen.liteMode ? "FAST MODE" : "QUALITY MODE"
                            font.pixelSize: 15 * header.k
                            font.weight: Font.Bold
                            font.letterSpacing: 1
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Rectangle {
                            width: 8 * header.k; height: width; radius: width / 2
                            color: view.screen.liteMode ? AppTheme.success : AppTheme.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    TapHandler { onTapped: view.screen.activate("header", 1) }
                }
                Round { icon: "search"; label: "Search"; k: header.k; focused: view.area === "header" && view.index === 2; onTapped: view.screen.activate("header", 2) }
                Round { icon: "refresh"; label: "Refresh"; k: header.k; spinning: view.screen.refreshing || view.screen.importing; focused: view.area === "header" && view.index === 3; onTapped: view.screen.activate("header", 3) }
                Round { icon: "settings"; label: "Settings"; k: header.k; focused: view.area === "header" && view.index === 4; onTapped: view.screen.activate("header", 4) }
                Round { icon: "event_note"; label: "TV Guide"; k: header.k; focused: view.area === "header" && view.index === 5; onTapped: view.screen.activate("header", 5) }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Label { anchors.right: parent.right; text: view.screen.timeText; font.pixelSize: 22 * header.k; font.weight: Font.Bold }
                    Label { anchors.right: parent.right; text: view.screen.dateText; color: AppTheme.textMuted; font.pixelSize: 13 * header.k }
                }
            }
        }

        // The current playlist's provider could not be reached: said under the header, and the
        // tiles make room for it.
        Rectangle {
            id: providerNotice
            visible: view.screen.providerNotice !== ""
            x: 56; y: header.y + header.height + 20; width: 1808
            height: visible ? noticeRow.implicitHeight + 28 : 0
            radius: 14
            color: AppTheme.withAlpha(AppTheme.errorColor, 0.18)
            border.width: 2
            border.color: AppTheme.errorColor
            Row {
                id: noticeRow
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                Icon { name: "cloud_off"; size: 34; color: AppTheme.errorColor; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    width: providerNotice.width - 24 - 34 - 16 - 24
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: view.screen.providerNotice
                    font.pixelSize: 24
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        // Area tiles
        Row {
            id: tileRow
            x: 56; y: header.y + header.height + 28 + (providerNotice.visible ? providerNotice.height + 8 : 0)
            height: 634 - y
            spacing: 32
            Repeater {
                model: view.tiles
                delegate: Rectangle {
                    id: tile
                    required property int index
                    required property var modelData
                    readonly property bool focused: view.area === "tile" && view.index === index
                    // Shorter tiles (a taller header, the provider notice) draw their icon smaller so
                    // the text keeps clear of the button.
                    readonly property bool compact: height < 460
                    width: (1808 - 64) / 3
                    height: tileRow.height
                    radius: 28
                    color: focused ? AppTheme.cardFocus : AppTheme.fieldFill
                    border.width: focused ? 4 : 1
                    border.color: focused ? AppTheme.accent : AppTheme.outlineSoft
                    scale: focused ? 1.015 : 1.0
                    Behavior on scale { NumberAnimation { duration: 150 } }
                    TapHandler { onTapped: view.screen.activate("tile", tile.index) }
                    Glow { visible: tile.focused; spread: 14 }
                    Column {
                        anchors.fill: parent
                        anchors.margins: 44
                        spacing: tile.compact ? 12 : 22
                        Icon { name: tile.modelData[0]; size: tile.compact ? 68 : 96; color: AppTheme.accent }
                        Label { text: tile.modelData[1]; font.pixelSize: 52; font.weight: Font.Bold }
                        Label { text: tile.modelData[2]; color: AppTheme.textMuted; font.pixelSize: 28; lineHeight: 1.2 }
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.margins: 44
                        width: footer.implicitWidth + 56
                        height: 64
                        radius: 32
                        color: tile.index === 0 ? AppTheme.accent : "transparent"
                        border.width: tile.index === 0 ? 0 : 2
                        border.color: tile.focused ? AppTheme.accent : AppTheme.outlineStrong
                        Label {
                            id: footer
                            anchors.centerIn: parent
                            text: tile.modelData[3]
                            font.weight: Font.DemiBold
                            color: tile.index === 0 ? AppTheme.accentForeground : AppTheme.text
                        }
                    }
                }
            }
        }

        // Continue watching
        Rectangle {
            x: 56; y: 666; width: 1270; height: 380
            radius: 28
            color: AppTheme.panelFill
            border.color: AppTheme.raisedHigh
            Row {
                x: 36; y: 26
                spacing: 14
                Label { text: "Continue Watching"; font.pixelSize: 32; font.weight: Font.Bold }
                Rectangle {
                    visible: view.screen.continueWatching.count > 0
                    width: 44; height: 36; radius: 18
                    color: AppTheme.accent
                    Label { anchors.centerIn: parent; text: view.screen.continueWatching.count; color: AppTheme.accentForeground; font.pixelSize: 20; font.weight: Font.Bold }
                }
            }
            Column {
                visible: view.screen.continueWatching.count === 0
                anchors.centerIn: parent
                spacing: 12
                Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "movie"; size: 64; color: AppTheme.iconFaint }
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: "No content watched yet"; font.pixelSize: 28 }
                Label { anchors.horizontalCenter: parent.horizontalCenter; text: "Start watching movies or series and your progress will appear here."; color: AppTheme.textMuted; font.pixelSize: 22 }
            }
            ListView {
                x: 36; y: 86; width: parent.width - 72; height: 270
                orientation: ListView.Horizontal
                spacing: 24
                clip: true
                model: view.screen.continueWatching
                currentIndex: view.area === "card" ? view.index : -1
                highlightMoveDuration: 200
                delegate: Rectangle {
                    id: card
                    required property int index
                    required property string name
                    required property string logo_url
                    required property string badge
                    required property double share
                    required property int percent
                    readonly property bool focused: (view.area === "card" && view.index === index) || hover.hovered
                    width: 180; height: 270
                    radius: 16
                    color: AppTheme.raised
                    border.width: focused ? 4 : 1
                    border.color: focused ? AppTheme.accent : AppTheme.outline
                    clip: true
                    TapHandler { onTapped: view.screen.activate("card", card.index) }
                    HoverHandler { id: hover }
                    AppCachedImage { anchors.fill: parent; logoUrl: card.logo_url }
                    Rectangle {
                        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 8
                        width: badgeText.implicitWidth + 16; height: 28; radius: 6
                        color: AppTheme.withAlpha(AppTheme.black, 0.8)
                        Label { id: badgeText; anchors.centerIn: parent; text: card.badge; font.pixelSize: 16; font.weight: Font.Bold }
                    }
                    Rectangle {
                        visible: card.focused
                        anchors.centerIn: parent
                        width: 64; height: 64; radius: 32
                        color: AppTheme.accent
                        Icon { anchors.centerIn: parent; name: "play_arrow"; size: 40; color: AppTheme.accentForeground }
                    }
                    Rectangle {
                        anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                        // Room for two lines of title before a long name is cut; the same on
                        // every card, so the "watched" lines stay in a row.
                        height: 100
                        color: AppTheme.scrim
                        Label {
                            anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 10
                            text: card.name; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font.pixelSize: 20; font.weight: Font.DemiBold
                        }
                        Label {
                            anchors.left: parent.left; anchors.bottom: parent.bottom; anchors.margins: 10
                            text: card.percent + "% watched"; color: AppTheme.textMuted; font.pixelSize: 16
                        }
                    }
                    Rectangle {
                        anchors.left: parent.left; anchors.bottom: parent.bottom
                        height: 5; width: parent.width * card.share
                        color: AppTheme.accent
                    }
                }
            }
        }

        // Quick access
        Column {
            x: 56 + 1270 + 32; y: 666; width: 1808 - 1270 - 32
            spacing: 20
            Repeater {
                model: view.quickCards
                delegate: Rectangle {
                    id: quick
                    required property int index
                    required property var modelData
                    readonly property bool focused: view.area === "quick" && view.index === index
                    width: parent.width; height: 113
                    radius: 22
                    color: focused ? AppTheme.cardFocus : AppTheme.fieldFill
                    border.width: focused ? 3 : 1
                    border.color: focused ? AppTheme.accent : AppTheme.outlineSoft
                    TapHandler { onTapped: view.screen.activate("quick", quick.index) }
                    Icon { x: 30; anchors.verticalCenter: parent.verticalCenter; name: quick.modelData[0]; size: 44; color: AppTheme.accent }
                    Label { x: 100; anchors.verticalCenter: parent.verticalCenter; text: quick.modelData[1]; font.pixelSize: 30; font.weight: Font.DemiBold }
                    Icon { anchors.right: parent.right; anchors.rightMargin: 28; anchors.verticalCenter: parent.verticalCenter; name: "chevron_right"; size: 40; color: AppTheme.textMuted }
                }
            }
        }
    }

    // The refresh dialog is drawn by the page over this view (HomeScreen opens it).

    // The floating message: a first line and, when the text has one, a smaller second line.
    Rectangle {
        id: toast
        readonly property var lines: view.screen.message.split("\n")
        // A mode message opens with its mode's symbol; the icon font draws it the same on every
        // box, emoji font or not.
        readonly property string symbolIcon: lines[0].startsWith("\u26A1") ? "bolt"
                                           : (lines[0].startsWith("\u2728") ? "auto_awesome" : "")
        readonly property string firstLine: symbolIcon !== "" ? lines[0].substring(1).trim() : lines[0]
        readonly property real k: Math.max(0.6, Math.min(1.4, Math.min(view.width / 1920, view.height / 1080) * 1.4))
        visible: view.screen.message !== ""
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40 * k
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(messageRow.implicitWidth + 48 * k, view.width - 32)
        height: messageRow.implicitHeight + 28 * k
        radius: 12 * k
        color: view.screen.messageKind === "error" ? AppTheme.errorStrong
             : (view.screen.messageKind === "success" ? AppTheme.successStrong : AppTheme.infoStrong)
        border.width: view.screen.messageKind === "mode" ? 2 : 0
        border.color: view.screen.liteMode ? AppTheme.success : AppTheme.accent
        Row {
            id: messageRow
            anchors.centerIn: parent
            spacing: 12 * toast.k
            Icon {
                visible: view.screen.messageKind === "info" || toast.symbolIcon !== ""
                name: toast.symbolIcon !== "" ? toast.symbolIcon : "info"
                size: (toast.symbolIcon !== "" ? 40 : 26) * toast.k
                color: toast.symbolIcon === "" ? AppTheme.text
                     : (view.screen.liteMode ? AppTheme.success : AppTheme.accent)
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4 * toast.k
                Label {
                    text: toast.firstLine
                    width: Math.min(implicitWidth, view.width - 80 - 38 * toast.k)
                    elide: Text.ElideRight
                    font.pixelSize: 22 * toast.k
                    font.weight: toast.lines.length > 1 ? Font.Bold : Font.Normal
                }
                Label {
                    visible: toast.lines.length > 1
                    text: toast.lines.length > 1 ? toast.lines[1] : ""
                    width: Math.min(implicitWidth, view.width - 80 - 38 * toast.k)
                    wrapMode: Text.WordWrap
                    color: AppTheme.messageDetail
                    font.pixelSize: 17 * toast.k
                }
            }
        }
    }
}
