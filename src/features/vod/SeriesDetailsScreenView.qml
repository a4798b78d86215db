import QtQuick
import Lumora

// The view of SeriesDetailsScreen on the 1920 x 1080 canvas: a spinner while the seasons load,
// then the poster column with the actions, and the season tabs over the episode list.
Rectangle {
    id: view
    required property SeriesDetailsScreen screen
    color: AppTheme.background

    readonly property real sidebarFactor: canvas.legibility
    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex

    Connections {
        target: view.screen
        // Tabs and rows come into view centred (200 ms).
        function onEnsureVisible(area, index) {
            if (area === "episodes") {
                const top = index * episodeList.rowHeight - (episodeList.height - episodeList.rowHeight) / 2
                scrollAnim.target = episodeList
                scrollAnim.property = "contentY"
                scrollAnim.to = Math.max(0, Math.min(top, Math.max(0, episodeList.contentHeight - episodeList.height)))
                scrollAnim.restart()
            } else if (area === "tabs") {
                const tab = tabRepeater.itemAt(index)
                if (!tab)
                    return
                const left = tab.x - (tabs.width - tab.width) / 2
                scrollAnim.target = tabs
                scrollAnim.property = "contentX"
                scrollAnim.to = Math.max(0, Math.min(left, Math.max(0, tabs.contentWidth - tabs.width)))
                scrollAnim.restart()
            }
        }
    }
    NumberAnimation { id: scrollAnim; duration: 200; easing.type: Easing.OutCubic }

    Spinner {
        anchors.centerIn: parent
        size: 64
        visible: view.screen.isLoading
        running: visible
    }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent
        visible: !view.screen.isLoading

        // Top bar
        Row {
            x: 48; y: 28
            spacing: 16
            Rectangle {
                width: 56 * view.sidebarFactor
                height: width
                radius: width / 2
                color: view.area === "back" ? AppTheme.withAlpha(AppTheme.accent, 0.25) : AppTheme.withAlpha(AppTheme.white, 0.08)
                border.width: 2
                border.color: view.area === "back" ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.2)
                Icon { anchors.centerIn: parent; name: "arrow_back"; size: 28 * view.sidebarFactor; color: AppTheme.white }
                TapHandler { onTapped: view.screen.handleBack() }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "SERIES"
                color: AppTheme.withAlpha(AppTheme.white, 0.7)
                font.pixelSize: 22 * Math.min(view.sidebarFactor, 1.6)
                font.weight: Font.Bold
                font.letterSpacing: 3
            }
        }

        // Left column
        Column {
            id: left
            // Below the back button, which grows with the window's legibility factor.
            x: 48; y: Math.max(120, 44 + 56 * view.sidebarFactor)
            width: 420
            spacing: 16
            Rectangle {
                width: 320; height: 480; radius: 14
                color: AppTheme.imageBox
                AppCachedImage { anchors.fill: parent; logoUrl: view.screen.posterUrl; radius: 14 }
            }
            Row {
                visible: view.screen.year !== ""
                spacing: 10
                Icon { name: "calendar_today"; size: 22; color: AppTheme.withAlpha(AppTheme.white, 0.6) }
                Label { textFormat: Text.PlainText; text: view.screen.year; color: AppTheme.white; font.family: AppTheme.fontFamily; font.pixelSize: 20 }
            }
            Row {
                visible: view.screen.genre !== ""
                spacing: 10
                Icon { name: "category"; size: 22; color: AppTheme.withAlpha(AppTheme.white, 0.6) }
                Label {
                    width: 380
                    text: view.screen.genre; color: AppTheme.white; elide: Text.ElideRight
                    font.family: AppTheme.fontFamily; font.pixelSize: 20
                }
            }
            Row {
                visible: view.screen.seasonsText !== "" || view.screen.rating !== ""
                spacing: 24
                Row {
                    visible: view.screen.seasonsText !== ""
                    spacing: 10
                    Icon { name: "video_library"; size: 22; color: AppTheme.withAlpha(AppTheme.white, 0.6) }
                    Label { textFormat: Text.PlainText; text: view.screen.seasonsText; color: AppTheme.white; font.family: AppTheme.fontFamily; font.pixelSize: 20 }
                }
                // The provider's own rating, only when it sent one.
                Row {
                    visible: view.screen.rating !== ""
                    spacing: 6
                    Icon { name: "star"; size: 22; color: AppTheme.accent }
                    Label { textFormat: Text.PlainText; text: view.screen.rating; color: AppTheme.white; font.family: AppTheme.fontFamily; font.pixelSize: 20; font.weight: Font.Bold }
                }
            }
            Flickable {
                visible: view.screen.plot !== ""
                width: 420; height: 72
                clip: true
                contentHeight: plotText.height
                boundsBehavior: Flickable.StopAtBounds
                Label {
                    id: plotText
                    width: 420
                    text: view.screen.plot
                    wrapMode: Text.Wrap
                    color: AppTheme.withAlpha(AppTheme.white, 0.7)
                    font.pixelSize: 18
                }
            }
            VodActionButton {
                width: 420
                filled: true
                icon: view.screen.mainActionResumes ? "play_circle_filled" : "play_arrow"
                label: view.screen.mainActionLabel
                focused: view.area === "main"
                onClicked: view.screen.runMainAction()
            }
            Row {
                spacing: 16
                VodActionButton {
                    width: 202
                    icon: "movie"; label: "TRAILER"
                    focused: view.area === "trailer"
                    onClicked: view.screen.openTrailer()
                }
                VodActionButton {
                    width: 202
                    icon: view.screen.isFavorite ? "check" : "add"
                    label: view.screen.isFavorite ? "IN LIST" : "MY LIST"
                    tint: AppTheme.withAlpha(AppTheme.white, 0.6)
                    focused: view.area === "mylist"
                    onClicked: view.screen.toggleFavorite()
                }
            }
        }

        // Right column
        Item {
            x: left.x + left.width + 56
            y: 100
            width: 1920 - x - 48
            height: 1080 - y - 40

            Label {
                id: title
                width: parent.width
                text: view.screen.title
                color: AppTheme.white
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 56
                font.weight: Font.Bold
            }
            Flickable {
                id: tabs
                anchors.top: title.bottom
                anchors.topMargin: 24
                width: parent.width
                height: 60
                clip: true
                contentWidth: tabRow.width
                boundsBehavior: Flickable.StopAtBounds
                Row {
                    id: tabRow
                    spacing: 12
                    Repeater {
                        id: tabRepeater
                        model: view.screen.seasons
                        delegate: Item {
                            required property int index
                            required property string modelData
                            readonly property bool focused: view.area === "tabs" && view.at === index
                            readonly property bool selected: view.screen.selectedSeason === modelData
                            width: tabLabel.width + 40
                            height: 60
                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                color: parent.focused ? AppTheme.withAlpha(AppTheme.white, 0.12) : "transparent"
                                border.width: parent.focused ? 2 : 0
                                border.color: AppTheme.white
                            }
                            Label {
                                id: tabLabel
                                anchors.centerIn: parent
                                text: "Season " + modelData
                                color: parent.selected || parent.focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.55)
                                font.pixelSize: 24
                                font.weight: parent.selected ? Font.Bold : Font.Medium
                            }
                            Rectangle {
                                visible: parent.selected
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: parent.width - 24; height: 3; radius: 2
                                color: AppTheme.accent
                            }
                            TapHandler { onTapped: view.screen.selectSeasonTab(index) }
                        }
                    }
                }
            }
            Rectangle {
                anchors.top: tabs.bottom
                anchors.topMargin: 16
                anchors.bottom: parent.bottom
                width: parent.width
                radius: 16
                color: AppTheme.surface
                // The provider gave no episodes: say why, and offer to ask again.
                Column {
                    visible: view.screen.loadError !== ""
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 96, 900)
                    spacing: 28
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "cloud_off"; size: 56
                        color: AppTheme.withAlpha(AppTheme.white, 0.6)
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: view.screen.loadError
                        color: AppTheme.white
                        font.pixelSize: 26
                    }
                    VodActionButton {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 240
                        filled: true
                        icon: "refresh"; label: "Retry"
                        focused: view.area === "retry"
                        onClicked: view.screen.retry()
                    }
                }
                ListView {
                    id: episodeList
                    readonly property real rowHeight: 132
                    anchors.fill: parent
                    anchors.margins: 12
                    clip: true
                    model: view.screen.episodes
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: Item {
                        id: row
                        required property int index
                        required property var model
                        readonly property bool focused: view.area === "episodes" && view.at === index
                        width: ListView.view.width
                        height: episodeList.rowHeight
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 4
                            radius: 12
                            color: row.focused ? AppTheme.withAlpha(AppTheme.white, 0.1) : "transparent"
                            border.width: row.focused ? 2 : 0
                            border.color: AppTheme.accent
                        }
                        Rectangle {
                            visible: row.index > 0
                            width: parent.width - 24; height: 1
                            x: 12
                            color: AppTheme.withAlpha(AppTheme.white, 0.08)
                        }
                        Label {
                            id: number
                            x: 20
                            width: 40
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.model.number
                            color: AppTheme.withAlpha(AppTheme.white, 0.5)
                            font.pixelSize: 26
                            font.weight: Font.Bold
                        }
                        Item {
                            id: thumb
                            anchors.left: number.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 180; height: 100
                            AppCachedImage { anchors.fill: parent; logoUrl: row.model.image; radius: 8 }
                            Icon { anchors.centerIn: parent; name: "play_circle_outline"; size: 40; color: AppTheme.white }
                            Rectangle {
                                visible: row.model.share >= 0
                                anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                                anchors.margins: 6
                                height: 4; radius: 2
                                color: AppTheme.withAlpha(AppTheme.white, 0.3)
                                Rectangle { width: parent.width * Math.max(0, row.model.share); height: 4; radius: 2; color: AppTheme.accent }
                            }
                        }
                        Column {
                            anchors.left: thumb.right
                            anchors.leftMargin: 20
                            anchors.right: durationBox.left
                            anchors.rightMargin: 20
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Label {
                                width: parent.width
                                text: row.model.title
                                color: AppTheme.white
                                elide: Text.ElideRight
                                font.pixelSize: 24
                                font.weight: Font.DemiBold
                            }
                            Row {
                                spacing: 16
                                Label { textFormat: Text.PlainText; text: row.model.date; color: AppTheme.withAlpha(AppTheme.white, 0.55); font.family: AppTheme.fontFamily; font.pixelSize: 18 }
                                Label { textFormat: Text.PlainText; text: row.model.watched; visible: text !== ""; color: AppTheme.accent; font.family: AppTheme.fontFamily; font.pixelSize: 18 }
                            }
                        }
                        Row {
                            id: durationBox
                            anchors.right: parent.right
                            anchors.rightMargin: 20
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            Label { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: row.model.duration; color: AppTheme.withAlpha(AppTheme.white, 0.6); font.family: AppTheme.fontFamily; font.pixelSize: 18 }
                            Rectangle {
                                width: 48; height: 48; radius: 24
                                color: row.focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.1)
                                Icon { anchors.centerIn: parent; name: "play_arrow"; size: 30; color: row.focused ? AppTheme.black : AppTheme.white }
                            }
                        }
                        TapHandler { onTapped: view.screen.playEpisodeRow(row.index) }
                    }
                }
            }
        }
    }

    Rectangle {
        visible: view.screen.message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40 * canvas.canvasScale
        width: messageText.width + 48
        height: messageText.height + 24
        radius: 10
        color: view.screen.messageKind === "error" ? AppTheme.errorColor : AppTheme.surface
        Label {
            id: messageText
            anchors.centerIn: parent
            text: view.screen.message
            color: AppTheme.white
            font.pixelSize: 22 * Math.max(0.7, canvas.canvasScale)
        }
    }

    // Over everything else while a trailer is open.
    TrailerModalView {
        host: view.screen.trailer
        z: 100
    }
}
