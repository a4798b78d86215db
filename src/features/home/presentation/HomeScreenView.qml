import QtQuick
import Lumora

// Home on a 1920 x 1080 canvas scaled to the window: header, area tiles, continue watching and
// the quick-access column. Focus and every action live in HomeScreen.
Rectangle {
    id: view
    required property HomeScreen screen
    color: "#07080C"

    readonly property string area: screen.focusArea
    readonly property int index: screen.focusIndex
    readonly property var tiles: [
        ["tv", "Live TV", "Watch live channels\nand broadcasts", "Watch Live"],
        ["movie", "Movies", "Thousands of movies\non demand", "Browse Movies"],
        ["video_library", "Series", "Binge your favorite\nTV shows", "Browse Series"]
    ]
    readonly property var quickCards: [["favorite", "Favorites"], ["playlist_play", "Playlists"], ["history", "Catch Up"]]

    component Label: Text {
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: 24
    }

    component Round: Rectangle {
        id: round
        property string icon
        property bool focused
        property bool spinning: false
        signal tapped()
        width: 72; height: 72; radius: 36
        color: focused ? AppTheme.accent : "#161922"
        border.width: 2
        border.color: focused ? "white" : "#2A2E3A"
        Icon {
            anchors.centerIn: parent
            name: round.icon
            size: 34
            color: round.focused ? AppTheme.accentForeground : AppTheme.text
            RotationAnimation on rotation {
                running: round.spinning
                loops: Animation.Infinite
                from: 0; to: 360; duration: 1000
            }
        }
        TapHandler { onTapped: round.tapped() }
    }

    Item {
        id: canvas
        width: 1920
        height: 1080
        scale: Math.min(view.width / 1920, view.height / 1080)
        anchors.centerIn: parent

        // Header
        Item {
            x: 56; y: 28; width: 1808; height: 92
            Image {
                id: logo
                height: 64
                fillMode: Image.PreserveAspectFit
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/assets/images/logo.png"
            }
            Row {
                visible: logo.status === Image.Error
                anchors.verticalCenter: parent.verticalCenter
                Label { text: "Lu"; color: AppTheme.accent; font.pixelSize: 44; font.weight: Font.Black }
                Label { text: "mora"; font.pixelSize: 44; font.weight: Font.Black }
            }
            Rectangle {
                id: pill
                visible: view.screen.hasPlaylist
                anchors.centerIn: parent
                width: Math.min(pillRow.implicitWidth + 48, 720)
                height: 64
                radius: 32
                readonly property bool focused: view.area === "header" && view.index === 0
                color: focused ? "#1F2330" : "#12151C"
                border.width: focused ? 3 : 1
                border.color: focused ? AppTheme.accent : "#2A2E3A"
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 12
                    Rectangle {
                        width: 14; height: 14; radius: 7
                        anchors.verticalCenter: parent.verticalCenter
                        color: view.screen.expired ? AppTheme.errorColor : "#66BB6A"
                    }
                    Label {
                        text: view.screen.playlistName
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, 420)
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        visible: view.screen.expiryText !== ""
                        text: "•"
                        color: AppTheme.textMuted
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        visible: view.screen.expiryText !== ""
                        text: view.screen.expiryText
                        color: view.screen.expired ? AppTheme.errorColor
                             : (view.screen.expiryText === "Unlimited" ? "#66BB6A" : "#BDBDBD")
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Icon { name: "expand_more"; size: 28; color: AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                }
                TapHandler { onTapped: view.screen.activate("header", 0) }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 20
                Round { icon: "search"; focused: view.area === "header" && view.index === 1; onTapped: view.screen.activate("header", 1) }
                Round { icon: "refresh"; spinning: view.screen.refreshing || view.screen.importing; focused: view.area === "header" && view.index === 2; onTapped: view.screen.activate("header", 2) }
                Round { icon: "settings"; focused: view.area === "header" && view.index === 3; onTapped: view.screen.activate("header", 3) }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Label { anchors.right: parent.right; text: view.screen.timeText; font.pixelSize: 34; font.weight: Font.Bold }
                    Label { anchors.right: parent.right; text: view.screen.dateText; color: AppTheme.textMuted; font.pixelSize: 20 }
                }
            }
        }

        // Area tiles
        Row {
            x: 56; y: 150
            spacing: 32
            Repeater {
                model: view.tiles
                delegate: Rectangle {
                    id: tile
                    required property int index
                    required property var modelData
                    readonly property bool focused: view.area === "tile" && view.index === index
                    width: (1808 - 64) / 3
                    height: 480
                    radius: 28
                    color: focused ? "#1A1E2A" : "#11141B"
                    border.width: focused ? 4 : 1
                    border.color: focused ? AppTheme.accent : "#232734"
                    scale: focused ? 1.015 : 1.0
                    Behavior on scale { NumberAnimation { duration: 150 } }
                    TapHandler { onTapped: view.screen.activate("tile", tile.index) }
                    Column {
                        anchors.fill: parent
                        anchors.margins: 44
                        spacing: 22
                        Icon { name: tile.modelData[0]; size: 96; color: AppTheme.accent }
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
                        border.color: tile.focused ? AppTheme.accent : "#3A3F4E"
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
            color: "#0E1117"
            border.color: "#1F2330"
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
                Icon { anchors.horizontalCenter: parent.horizontalCenter; name: "movie"; size: 64; color: "#4A4F5E" }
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
                    readonly property bool focused: view.area === "card" && view.index === index
                    width: 180; height: 270
                    radius: 16
                    color: "#161922"
                    border.width: focused ? 4 : 1
                    border.color: focused ? AppTheme.accent : "#2A2E3A"
                    clip: true
                    TapHandler { onTapped: view.screen.activate("card", card.index) }
                    AppCachedImage { anchors.fill: parent; logoUrl: card.logo_url }
                    Rectangle {
                        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 8
                        width: badgeText.implicitWidth + 16; height: 28; radius: 6
                        color: "#CC000000"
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
                        height: 84
                        color: "#D0000000"
                        Column {
                            anchors.fill: parent; anchors.margins: 10
                            Label { width: parent.width; text: card.name; elide: Text.ElideRight; font.pixelSize: 20; font.weight: Font.DemiBold }
                            Label { text: card.percent + "% watched"; color: AppTheme.textMuted; font.pixelSize: 16 }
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
                    color: focused ? "#1A1E2A" : "#11141B"
                    border.width: focused ? 3 : 1
                    border.color: focused ? AppTheme.accent : "#232734"
                    TapHandler { onTapped: view.screen.activate("quick", quick.index) }
                    Icon { x: 30; anchors.verticalCenter: parent.verticalCenter; name: quick.modelData[0]; size: 44; color: AppTheme.accent }
                    Label { x: 100; anchors.verticalCenter: parent.verticalCenter; text: quick.modelData[1]; font.pixelSize: 30; font.weight: Font.DemiBold }
                    Icon { anchors.right: parent.right; anchors.rightMargin: 28; anchors.verticalCenter: parent.verticalCenter; name: "chevron_right"; size: 40; color: AppTheme.textMuted }
                }
            }
        }
    }

    // The refresh dialog: it cannot be dismissed.
    Rectangle {
        anchors.fill: parent
        visible: view.screen.refreshing
        color: "#E0000000"
        TapHandler {}
        DownloadProgressView {
            anchors.fill: parent
            progress: view.screen.progress
        }
    }

    Rectangle {
        visible: view.screen.message !== ""
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: messageRow.implicitWidth + 64
        height: messageRow.implicitHeight + 32
        radius: 12
        color: view.screen.messageKind === "error" ? "#C62828"
             : (view.screen.messageKind === "success" ? "#2E7D32" : "#263043")
        Row {
            id: messageRow
            anchors.centerIn: parent
            spacing: 12
            Icon { name: "info"; size: 26; color: AppTheme.text; visible: view.screen.messageKind === "info" }
            Label { text: view.screen.message; font.pixelSize: 22 }
        }
    }
}
