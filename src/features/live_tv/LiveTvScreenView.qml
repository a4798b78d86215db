import QtQuick
import Lumora

// The view of LiveTvScreen. Browsing is drawn on a 1920 x 1080 canvas scaled to the window;
// full screen fills the window. It binds to the screen's focus and data and calls its actions on
// taps; it decides nothing.
Rectangle {
    id: view
    required property LiveTvScreen screen
    color: AppTheme.black

    readonly property color accent: AppTheme.accent
    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex
    readonly property bool compact: width < 900

    Connections {
        target: view.screen
        function onEnsureVisible(area, index) {
            const list = area === "categories" ? categoryList
                       : area === "channels" ? channelList
                       : area === "drawer" ? fullscreenView.drawerList : null
            if (list)
                view.scrollTo(list, index)
        }
        function onSearchTextChanged() {
            if (searchField.text !== view.screen.searchText)
                searchField.text = view.screen.searchText
            searchField.cursorPosition = view.screen.searchCursor
        }
    }

    // Brings the row into view with it about 30 % from the top.
    function scrollTo(list, index) {
        const rowHeight = list.rowHeight
        const wanted = index * rowHeight - list.height * 0.3
        const top = Math.max(0, Math.min(wanted, list.contentHeight - list.height))
        const inView = index * rowHeight >= list.contentY
                       && (index + 1) * rowHeight <= list.contentY + list.height
        if (inView)
            return
        scrollAnim.target = list
        scrollAnim.to = top
        scrollAnim.restart()
    }
    NumberAnimation { id: scrollAnim; property: "contentY"; duration: 150; easing.type: Easing.OutCubic }

    // ---- browsing ---------------------------------------------------------------------------
    ScreenCanvas {
        id: canvas
        // Where the design canvas sits in the window, for the picture drawn over it.
        readonly property real originX: (width - 1920 * canvasScale) / 2
        readonly property real originY: (height - 1080 * canvasScale) / 2
        visible: !view.screen.isFullscreen
        anchors.fill: parent

        Row {
            anchors.fill: parent

            // Sidebar
            Sidebar {
                id: sidebar
                height: parent.height
                factor: canvas.legibility
                current: 1
                focusedEntry: view.area === "sidebar" ? view.at : -1
                onEntryTapped: (entry) => view.screen.openSidebarEntry(entry)
            }

            // Categories
            Rectangle {
                width: 380
                height: parent.height
                color: AppTheme.pane
                Label {
                    id: groupsHeader
                    x: 28; y: 32
                    text: "GROUPS"
                    color: AppTheme.textMuted
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    font.letterSpacing: 2
                }
                ListView {
                    id: categoryList
                    readonly property real rowHeight: 68
                    anchors.top: groupsHeader.bottom
                    anchors.topMargin: 20
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    model: view.screen.categories
                    cacheBuffer: 500
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: Item {
                        id: catRow
                        required property int index
                        required property string modelData
                        readonly property bool focused: view.area === "categories" && view.at === index
                        readonly property bool selected: view.screen.selectedCategory === modelData
                        width: ListView.view.width
                        height: categoryList.rowHeight
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 6
                            anchors.leftMargin: 14
                            anchors.rightMargin: 14
                            radius: 10
                            color: catRow.selected ? AppTheme.withAlpha(AppTheme.accent, 0.14)
                                                   : catRow.focused ? AppTheme.withAlpha(AppTheme.white, 0.08) : "transparent"
                            border.width: catRow.focused ? 2.5 : 0
                            border.color: view.accent
                            Rectangle {
                                visible: catRow.selected
                                width: 4; radius: 2
                                anchors.top: parent.top; anchors.bottom: parent.bottom
                                anchors.margins: 10
                                color: view.accent
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                x: 20
                                width: parent.width - 64
                                text: catRow.modelData
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: catRow.selected || catRow.focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.75)
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 22
                                font.weight: catRow.selected ? Font.Bold : Font.DemiBold
                            }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                name: "chevron_right"
                                size: 26
                                color: catRow.focused ? view.accent : AppTheme.withAlpha(AppTheme.white, 0.4)
                            }
                            TapHandler { onTapped: view.screen.selectCategoryRow(catRow.index) }
                        }
                    }
                }
            }

            // Channels
            Rectangle {
                width: 572
                height: parent.height
                color: AppTheme.paneDeep

                Rectangle {
                    id: searchBar
                    x: 20; y: 24
                    width: parent.width - 40
                    height: 64
                    radius: 12
                    color: AppTheme.glass07
                    border.width: 2
                    border.color: view.area === "search" ? view.accent : "transparent"
                    Icon {
                        id: searchIcon
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"; size: 28
                        color: AppTheme.textDim
                    }
                    TextInput {
                        id: searchField
                        anchors.left: searchIcon.right
                        anchors.leftMargin: 12
                        anchors.right: clearButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.white
                        clip: true
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 24
                        focus: view.area === "search"
                        onTextEdited: view.screen.setSearchText(text, cursorPosition)
                        onCursorPositionChanged: view.screen.setSearchSelection(cursorPosition, selectionStart, selectionEnd)
                        onSelectionStartChanged: view.screen.setSearchSelection(cursorPosition, selectionStart, selectionEnd)
                        onSelectionEndChanged: view.screen.setSearchSelection(cursorPosition, selectionStart, selectionEnd)
                        Label {
                            visible: searchField.text === ""
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Search channels"
                            color: AppTheme.withAlpha(AppTheme.white, 0.4)
                            font: searchField.font
                        }
                    }
                    Rectangle {
                        id: clearButton
                        visible: view.screen.searchText !== ""
                        width: visible ? 44 : 0
                        height: 44
                        radius: 22
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        color: view.area === "clear" ? view.accent : AppTheme.glass10
                        Icon {
                            anchors.centerIn: parent
                            name: "close"; size: 24
                            color: view.area === "clear" ? AppTheme.black : AppTheme.white
                        }
                        TapHandler { onTapped: view.screen.clearSearch() }
                    }
                }

                ListView {
                    id: channelList
                    readonly property real rowHeight: 76
                    anchors.top: searchBar.bottom
                    anchors.topMargin: 16
                    anchors.bottom: parent.bottom
                    x: 12
                    width: parent.width - 24
                    clip: true
                    cacheBuffer: 500
                    reuseItems: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: view.screen.channels
                    delegate: ChannelListItem {
                        required property int index
                        required property var model
                        width: ListView.view.width
                        height: channelList.rowHeight
                        number: index + 1
                        name: model.name === undefined || model.name === null ? "" : model.name
                        logoAddress: model.logoAddress
                        isPlaying: view.screen.playingId !== "" && String(model.id) === view.screen.playingId
                        focused: (view.area === "channels" && view.at === index)
                                 || view.screen.heartRow === index
                        titleSize: view.screen.fontSize ? view.screen.fontSize.titleSize : 25
                        numberSize: view.screen.fontSize ? view.screen.fontSize.numberSize : 20
                        onTapped: view.screen.selectChannelRow(index)
                        onDoubleTapped: view.screen.doubleTapChannelRow(index)
                    }
                }
                Spinner {
                    anchors.centerIn: channelList
                    visible: view.screen.showSpinner
                }
                Label {
                    anchors.centerIn: channelList
                    width: channelList.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: view.screen.emptyMessage
                    visible: text !== ""
                    color: AppTheme.textDim
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 22
                }
            }

            // Preview and details
            Item {
                width: 1920 - sidebar.width - 380 - 572
                height: parent.height
                Rectangle {
                    id: preview
                    x: 24; y: 24
                    width: parent.width - 48
                    height: 506
                    color: AppTheme.black
                    radius: 12
                    clip: true
                    Icon {
                        anchors.centerIn: parent
                        visible: view.screen.streamUrl === ""
                        name: "live_tv"; size: 160
                        color: AppTheme.withAlpha(AppTheme.white, 0.15)
                    }
                    TapHandler {
                        onTapped: view.screen.toggleFullscreen()
                    }
                }

                Flickable {
                    id: details
                    anchors.top: preview.bottom
                    anchors.topMargin: 24
                    anchors.bottom: parent.bottom
                    x: 24
                    width: parent.width - 48
                    clip: true
                    contentHeight: detailsColumn.height + 24
                    boundsBehavior: Flickable.StopAtBounds

                    Label {
                        visible: !view.screen.hasPlayingChannel
                        text: "Select a channel to play"
                        color: AppTheme.textDim
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 26
                    }

                    Column {
                        id: detailsColumn
                        visible: view.screen.hasPlayingChannel
                        width: parent.width
                        spacing: 20

                        Row {
                            spacing: 18
                            width: parent.width
                            Rectangle {
                                width: 72; height: 72; radius: 10
                                color: AppTheme.withAlpha(AppTheme.white, 0.06)
                                readonly property string logo: view.screen.playingLogo
                                RemoteImage {
                                    id: detailLogo
                                    anchors.fill: parent
                                    anchors.margins: 6
                                    address: parent.logo
                                    fillMode: Image.PreserveAspectFit
                                    visible: status === Image.Ready
                                }
                                Icon {
                                    anchors.centerIn: parent
                                    name: "tv"; size: 36
                                    visible: detailLogo.status !== Image.Ready
                                    color: AppTheme.withAlpha(AppTheme.white, 0.70)
                                }
                            }
                            Column {
                                width: parent.width - 72 - 96 - 36
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Label {
                                    width: parent.width
                                    text: view.screen.playingName
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: AppTheme.white
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 30
                                    font.weight: Font.Bold
                                }
                                Label {
                                    width: parent.width
                                    text: view.screen.playingGroup
                                    elide: Text.ElideRight
                                    color: view.accent
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 20
                                    font.weight: Font.DemiBold
                                }
                            }
                            FocusableButton {
                                id: heartButton
                                anchors.verticalCenter: parent.verticalCenter
                                focused: view.area === "favorite"
                                onPressed: view.screen.toggleFavorite()
                                Icon {
                                    readonly property bool fav: view.screen.heartIsFavorite
                                    name: fav ? "favorite" : "favorite_border"
                                    size: 40
                                    color: fav ? view.accent : AppTheme.white
                                }
                            }
                        }
                        // Which channel the heart marks when it is not the one playing.
                        Label {
                            visible: heartButton.focused && text !== ""
                            width: parent.width
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignRight
                            text: view.screen.heartCaption
                            color: AppTheme.withAlpha(AppTheme.white, 0.70)
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 18
                        }

                        // Guide
                        Rectangle {
                            visible: !view.screen.hasEpg
                            width: parent.width
                            height: 96
                            radius: 12
                            color: AppTheme.glass05
                            Label {
                                anchors.centerIn: parent
                                text: "No program guide (EPG) available for this channel"
                                color: AppTheme.textDim
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 20
                            }
                        }
                        Rectangle {
                            id: nowCard
                            visible: view.screen.hasEpg && view.screen.epgNow.title !== undefined
                            width: parent.width
                            height: nowColumn.height + 40
                            radius: 14
                            color: AppTheme.accentTint10
                            border.width: 1.5
                            border.color: AppTheme.accentTint45
                            Column {
                                id: nowColumn
                                x: 20; y: 20
                                width: parent.width - 40
                                spacing: 10
                                Row {
                                    spacing: 14
                                    Rectangle {
                                        width: nowBadge.width + 20; height: 30; radius: 6
                                        color: view.accent
                                        Label {
                                            id: nowBadge
                                            anchors.centerIn: parent
                                            text: "NOW"
                                            color: AppTheme.black
                                            font.family: AppTheme.fontFamily
                                            font.pixelSize: 16
                                            font.weight: Font.ExtraBold
                                        }
                                    }
                                    Label {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: text !== ""
                                        text: view.screen.epgNow.timeRange || ""
                                        color: AppTheme.withAlpha(AppTheme.white, 0.8)
                                        font.family: AppTheme.fontFamily
                                        font.pixelSize: 20
                                    }
                                }
                                Label {
                                    width: parent.width
                                    text: view.screen.epgNow.title || ""
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    color: AppTheme.white
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 28
                                    font.weight: Font.Bold
                                }
                                Label {
                                    width: parent.width
                                    visible: text !== ""
                                    text: view.screen.epgNow.description || ""
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                    color: AppTheme.withAlpha(AppTheme.white, 0.70)
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 19
                                }
                                Rectangle {
                                    width: parent.width; height: 8; radius: 4
                                    color: AppTheme.withAlpha(AppTheme.white, 0.12)
                                    Rectangle {
                                        height: parent.height; radius: 4
                                        width: parent.width * (view.screen.epgNow.progress || 0)
                                        color: view.accent
                                    }
                                }
                            }
                        }
                        Label {
                            visible: view.screen.epgUpcoming.length > 0
                            text: "UPCOMING NEXT"
                            color: AppTheme.textMuted
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            font.letterSpacing: 1.5
                        }
                        Grid {
                            visible: view.screen.epgUpcoming.length > 0
                            columns: 2
                            columnSpacing: 14
                            rowSpacing: 12
                            width: parent.width
                            Repeater {
                                model: view.screen.epgUpcoming
                                delegate: Rectangle {
                                    required property var modelData
                                    width: (detailsColumn.width - 14) / 2
                                    height: 56
                                    radius: 10
                                    color: AppTheme.glass05
                                    Row {
                                        x: 14
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 8
                                        width: parent.width - 28
                                        Icon { name: "schedule"; size: 20; color: AppTheme.textDim; anchors.verticalCenter: parent.verticalCenter }
                                        Label {
                                            id: startText
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: modelData.start
                                            color: view.accent
                                            font.family: AppTheme.fontFamily
                                            font.pixelSize: 18
                                            font.weight: Font.DemiBold
                                        }
                                        Label { text: "•"; color: AppTheme.withAlpha(AppTheme.white, 0.5); font.pixelSize: 18; anchors.verticalCenter: parent.verticalCenter }
                                        Label {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - startText.width - 60
                                            text: modelData.title
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            color: AppTheme.white
                                            font.family: AppTheme.fontFamily
                                            font.pixelSize: 18
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // One picture for both modes, moved rather than recreated, so the engine keeps drawing into the
    // same surface when full screen opens or closes.
    // Made once a stream is known: before that there is nothing to draw.
    Loader {
        readonly property bool full: view.screen.isFullscreen
        readonly property real px: sidebar.width + 380 + 572 + 24
        x: full ? 0 : canvas.originX + px * canvas.canvasScale
        y: full ? 0 : canvas.originY + 24 * canvas.canvasScale
        width: full ? view.width : (1920 - px - 24) * canvas.canvasScale
        height: full ? view.height : 506 * canvas.canvasScale
        active: view.screen.streamUrl !== "" && view.screen.player !== null
        sourceComponent: VideoView {
            radius: view.screen.isFullscreen ? 0 : 12 * canvas.canvasScale
            player: view.screen.player
            fit: view.screen.isFullscreen ? view.screen.boxFit : "contain"
            // Above the control bar while it shows.
            subtitleBottomInset: view.screen.isFullscreen ? fullscreenView.coveredBottom : 0
            // Subtitles keep their size relative to the picture, smaller in the preview.
            subtitleSize: 48 * (view.screen.isFullscreen ? Math.min(view.width / 1920, view.height / 1080)
                                                         : canvas.canvasScale * 0.6)
        }
    }

    // The preview's word on a channel that drops or cannot play; full screen has its own, with
    // the buttons.
    Item {
        visible: !view.screen.isFullscreen
        readonly property real px: sidebar.width + 380 + 572 + 24
        x: canvas.originX + px * canvas.canvasScale
        y: canvas.originY + 24 * canvas.canvasScale
        width: (1920 - px - 24) * canvas.canvasScale
        height: 506 * canvas.canvasScale
        ReconnectingBadge {
            anchors.centerIn: parent
            scale: canvas.canvasScale
            visible: view.screen.playback.reconnecting
        }
        PlaybackErrorPanel {
            anchors.centerIn: parent
            scale: canvas.canvasScale
            panel: view.screen.playback.failure
            compact: true
        }
    }

    // ---- full screen ------------------------------------------------------------------------
    LiveTvFullscreenView {
        id: fullscreenView
        anchors.fill: parent
        screen: view.screen
    }

    // The channel number being typed with the remote's digits, over both modes.
    Rectangle {
        visible: view.screen.typedChannelNumber !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 48
        width: typedNumber.implicitWidth + 56
        height: 96
        radius: 20
        color: AppTheme.withAlpha(AppTheme.black, 0.8)
        border.width: 2
        border.color: AppTheme.accent
        Label {
            id: typedNumber
            anchors.centerIn: parent
            text: view.screen.typedChannelNumber
            color: AppTheme.accent
            font.family: AppTheme.fontFamily
            font.pixelSize: 56
            font.weight: Font.Bold
        }
    }
}
