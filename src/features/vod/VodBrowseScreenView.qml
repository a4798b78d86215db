import QtQuick
import Lumora

// The view of the movies and series browsing screen, drawn on a 1920 x 1080 canvas scaled to the
// window. It binds to the screen's focus and data and calls its actions on taps; it decides
// nothing.
Rectangle {
    id: view
    required property VodBrowseScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex

    Connections {
        target: view.screen
        function onEnsureVisible(area, index) {
            if (area === "categories")
                view.scrollInto(categoryList, index * categoryList.rowHeight, categoryList.rowHeight)
            else if (area === "grid")
                view.scrollInto(grid, Math.floor(index / 6) * grid.cellHeight, grid.cellHeight)
            else if (area === "home")
                view.scrollInto(homeList, Math.floor(index / 6) * homeList.rowHeight, homeList.rowHeight)
        }
    }
    // The field follows the screen's text model when the screen changes it (clear, delete).
    Connections {
        target: view.screen.searchField
        function onTextChanged() {
            if (searchField.text !== view.screen.searchField.text)
                searchField.text = view.screen.searchField.text
            searchField.cursorPosition = view.screen.searchField.cursorPosition
        }
    }

    // Brings an element into view with it at 20 % of the viewport (150 ms, ease-out).
    function scrollInto(flick, top, size) {
        if (top >= flick.contentY && top + size <= flick.contentY + flick.height)
            return
        const wanted = top - flick.height * 0.2
        scrollAnim.target = flick
        scrollAnim.to = Math.max(0, Math.min(wanted, Math.max(0, flick.contentHeight - flick.height)))
        scrollAnim.restart()
    }
    NumberAnimation { id: scrollAnim; property: "contentY"; duration: 150; easing.type: Easing.OutCubic }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        // ---- global sidebar ------------------------------------------------------------------
        Sidebar {
            id: sidebar
            height: 1080
            current: view.screen.activeSidebarEntry
            focusedEntry: view.area === "sidebar" ? view.at : -1
            factor: canvas.legibility
            onEntryTapped: (entry) => view.screen.openSidebarEntry(entry)
        }

        // ---- categories ----------------------------------------------------------------------
        Rectangle {
            id: categoryPane
            x: sidebar.width
            width: 370
            height: 1080
            color: AppTheme.pane
            Label {
                id: categoriesHeader
                x: 28; y: 36
                text: "CATEGORIES"
                color: AppTheme.textMuted
                font.pixelSize: 20
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
            ListView {
                id: categoryList
                readonly property real rowHeight: 64
                anchors.top: categoriesHeader.bottom
                anchors.topMargin: 20
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                model: view.screen.categories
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
                        color: catRow.focused ? AppTheme.glass14 : "transparent"
                        border.width: catRow.focused ? 3 : 0
                        border.color: AppTheme.accent
                        Rectangle {
                            visible: catRow.selected
                            width: 4; radius: 2
                            anchors.top: parent.top; anchors.bottom: parent.bottom
                            anchors.margins: 12
                            color: AppTheme.accent
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 20
                            width: parent.width - 60
                            text: catRow.modelData
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: catRow.selected || catRow.focused ? AppTheme.white : AppTheme.textDim
                            font.pixelSize: 22
                            font.weight: catRow.selected ? Font.Bold : Font.Medium
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            name: "chevron_right"
                            size: 26
                            color: catRow.focused ? AppTheme.accent : AppTheme.outlineStrong
                        }
                        TapHandler { onTapped: view.screen.selectCategoryRow(catRow.index) }
                    }
                }
            }
        }

        // ---- main area -----------------------------------------------------------------------
        Item {
            id: main
            x: categoryPane.x + categoryPane.width
            width: 1920 - x
            height: 1080

            Item {
                id: header
                x: 40; y: 28
                width: parent.width - 80
                height: 64
                Row {
                    anchors.left: parent.left
                    anchors.right: searchBox.left
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    Label {
                        id: headerTitle
                        width: Math.min(implicitWidth, parent.width - chips.width - 16)
                        text: view.screen.headerTitle
                        color: AppTheme.white
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 40
                        font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Row {
                        id: chips
                        spacing: 10
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle {
                            visible: view.screen.resultBadge !== ""
                            height: 34; radius: 8
                            width: badgeText.width + 20
                            color: AppTheme.accentTint15
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: view.screen.resultBadge
                                color: AppTheme.accent
                                font.pixelSize: 16
                                font.weight: Font.Bold
                            }
                        }
                        Rectangle {
                            visible: view.screen.headerRating !== ""
                            height: 34; radius: 8
                            width: ratingChip.width + 20
                            color: AppTheme.glass10
                            Row {
                                id: ratingChip
                                anchors.centerIn: parent
                                spacing: 6
                                Icon { name: "star"; size: 20; color: AppTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                                Label {
                                    text: view.screen.headerRating
                                    color: AppTheme.white
                                    font.pixelSize: 18
                                    font.weight: Font.Bold
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                        Rectangle {
                            visible: view.screen.headerQuality !== ""
                            height: 34; radius: 8
                            width: qualityChip.width + 20
                            color: AppTheme.glass22
                            Label {
                                id: qualityChip
                                anchors.centerIn: parent
                                text: view.screen.headerQuality
                                color: AppTheme.iconDim
                                font.pixelSize: 16
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
                Rectangle {
                    id: searchBox
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 340; height: 48; radius: 12
                    color: view.area === "search" ? AppTheme.glass14 : AppTheme.glass05
                    border.width: 2
                    border.color: view.area === "search" ? AppTheme.accent : "transparent"
                    Icon {
                        id: searchIcon
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"; size: 24
                        color: AppTheme.textDim
                    }
                    TextInput {
                        id: searchField
                        anchors.left: searchIcon.right
                        anchors.leftMargin: 10
                        anchors.right: clearButton.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.white
                        clip: true
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 20
                        focus: view.area === "search"
                        onTextEdited: view.screen.searchField.setText(text, cursorPosition)
                        onCursorPositionChanged: view.screen.searchField.setSelection(cursorPosition, selectionStart, selectionEnd)
                        onSelectionStartChanged: view.screen.searchField.setSelection(cursorPosition, selectionStart, selectionEnd)
                        onSelectionEndChanged: view.screen.searchField.setSelection(cursorPosition, selectionStart, selectionEnd)
                        Label {
                            visible: searchField.text === ""
                            anchors.verticalCenter: parent.verticalCenter
                            text: view.screen.searchHint
                            color: AppTheme.placeholder
                            font: searchField.font
                        }
                        TapHandler { onTapped: view.screen.focusSearchField() }
                    }
                    Rectangle {
                        id: clearButton
                        visible: !view.screen.searchField.isEmpty
                        width: visible ? 32 : 0
                        height: 32; radius: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        color: view.area === "clear" ? AppTheme.accent : AppTheme.glass14
                        Icon {
                            anchors.centerIn: parent
                            name: "close"; size: 20
                            color: view.area === "clear" ? AppTheme.black : AppTheme.white
                        }
                        TapHandler { onTapped: view.screen.clearSearch() }
                    }
                }
            }

            Item {
                id: content
                anchors.top: header.bottom
                anchors.topMargin: 24
                anchors.bottom: parent.bottom
                x: 40
                width: parent.width - 80

                // The category grid and the search results: six tiles a row, 2 : 3 posters.
                GridView {
                    id: grid
                    // Six cells fill the row; each tile leaves a 16 gap to its right.
                    readonly property real tileWidth: cellWidth - 16
                    // The view reaches 16 beyond the tiles on the left and the top so that a
                    // focused tile, which grows and wears a halo, is never cut at the edge.
                    anchors.fill: parent
                    anchors.rightMargin: -16
                    anchors.leftMargin: -16
                    anchors.topMargin: -8
                    leftMargin: 16
                    visible: view.screen.contentMode !== "home" && count > 0
                    clip: true
                    cellWidth: Math.floor(width / 6)
                    cellHeight: tileWidth * 1.5 + 24
                    cacheBuffer: 1800
                    boundsBehavior: Flickable.StopAtBounds
                    model: view.screen.grid
                    topMargin: 16
                    delegate: MovieGridItem {
                        required property int index
                        required property var model
                        width: grid.tileWidth
                        height: grid.tileWidth * 1.5
                        title: model.tileTitle
                        rating: model.tileRating
                        quality: model.tileQuality
                        poster: model.tilePoster
                        progress: model.tileProgress
                        focused: view.area === "grid" && view.at === index
                        onClicked: view.screen.openTile(index)
                        Component.onCompleted: view.screen.tileBuilt(index)
                    }
                }

                // Home: one row of up to six tiles per recommendation.
                ListView {
                    id: homeList
                    readonly property real tileWidth: (width - 16 - 128) / 6
                    readonly property real rowHeight: tileWidth * 1.5 + 80
                    // As the grid: room on the left for the focused tile's growth and halo.
                    anchors.fill: parent
                    anchors.leftMargin: -16
                    visible: view.screen.contentMode === "home" && !view.screen.showSpinner
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: view.screen.homeRows
                    delegate: Item {
                        id: homeRow
                        required property int index
                        required property var modelData
                        width: ListView.view.width
                        height: homeList.rowHeight
                        Label {
                            id: rowTitle
                            x: 16
                            text: homeRow.modelData.title
                            color: AppTheme.white
                            font.pixelSize: 28
                            font.weight: Font.Bold
                        }
                        Row {
                            x: 16
                            anchors.top: rowTitle.bottom
                            anchors.topMargin: 14
                            spacing: 24
                            Repeater {
                                model: homeRow.modelData.tiles
                                delegate: MovieGridItem {
                                    required property int index
                                    required property var modelData
                                    width: homeList.tileWidth
                                    height: homeList.tileWidth * 1.5
                                    title: modelData.tileTitle
                                    rating: modelData.tileRating
                                    quality: modelData.tileQuality
                                    poster: modelData.tilePoster
                                    progress: modelData.tileProgress
                                    focused: view.area === "home" && view.at === homeRow.index * 6 + index
                                    onClicked: view.screen.openHomeTile(homeRow.index, index)
                                }
                            }
                        }
                    }
                }

                Spinner {
                    anchors.centerIn: parent
                    size: 64
                    visible: view.screen.showSpinner
                    running: visible
                }

                Label {
                    anchors.centerIn: parent
                    text: view.screen.emptyText
                    visible: text !== ""
                    color: AppTheme.textDim
                    font.pixelSize: 26
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 14
                    visible: view.screen.noResultsTitle !== ""
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "search_off"; size: 96
                        color: AppTheme.outlineStrong
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: view.screen.noResultsTitle
                        color: AppTheme.white
                        font.pixelSize: 28
                        font.weight: Font.Bold
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: view.screen.noResultsHint
                        color: AppTheme.textDim
                        font.pixelSize: 20
                    }
                }
            }
        }
    }
}
