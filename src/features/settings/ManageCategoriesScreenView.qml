import QtQuick
import Lumora

// The category manager on a 1920 x 1080 canvas scaled to the window. Focus, the lists and every
// action live in ManageCategoriesScreen; the search field mirrors its text.
Rectangle {
    id: view
    required property ManageCategoriesScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int index: screen.focusIndex
    readonly property var tabIcons: ["live_tv", "movie", "tv"]

    component Txt: Label {
        color: AppTheme.text
        font.pixelSize: 22
    }

    component Pill: Rectangle {
        id: pill
        property string icon
        property string label
        property bool focused
        property bool bold
        signal tapped()
        width: pillRow.implicitWidth + 48
        height: 60
        radius: 30
        color: focused ? AppTheme.accent : AppTheme.surface
        border.width: focused ? 3 : 1
        border.color: focused ? AppTheme.white : AppTheme.track
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 10
            Icon {
                visible: pill.icon !== ""
                name: pill.icon
                size: 26
                color: pill.focused ? AppTheme.accentForeground : AppTheme.text
                anchors.verticalCenter: parent.verticalCenter
            }
            Txt {
                text: pill.label
                color: pill.focused ? AppTheme.accentForeground : AppTheme.text
                font.weight: pill.bold || pill.focused ? Font.Bold : Font.Normal
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        TapHandler { onTapped: pill.tapped() }
    }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        Item {
            id: header
            x: 64; y: 40; width: 1792; height: 96
            Rectangle {
                id: back
                readonly property bool focused: view.area === "back"
                width: 64; height: 64; radius: 32
                anchors.verticalCenter: parent.verticalCenter
                color: focused ? AppTheme.accent : AppTheme.surface
                border.width: 2
                border.color: focused ? AppTheme.white : AppTheme.track
                Icon {
                    anchors.centerIn: parent
                    name: "arrow_back"
                    size: 32
                    color: back.focused ? AppTheme.accentForeground : AppTheme.text
                }
                TapHandler { onTapped: view.screen.leave() }
            }
            Column {
                x: back.width + 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Txt { text: "Manage Categories"; font.pixelSize: 44; font.weight: Font.Bold }
                Txt {
                    text: "Hide or show categories in Live TV, Movies, and TV Series"
                    color: AppTheme.textMuted
                }
            }
            Rectangle {
                readonly property bool anyHidden: view.screen.hiddenCount > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: badgeRow.implicitWidth + 40
                height: 56
                radius: 28
                color: AppTheme.surface
                border.width: 1
                border.color: anyHidden ? AppTheme.accent : AppTheme.track
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 10
                    Icon {
                        name: parent.parent.anyHidden ? "visibility_off" : "visibility"
                        size: 26
                        color: parent.parent.anyHidden ? AppTheme.accent : AppTheme.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Txt { text: view.screen.badgeText; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }

        // Tabs, search, Show All / Hide All.
        Row {
            id: controls
            x: 64; y: header.y + header.height + 28
            spacing: 18
            Repeater {
                model: view.screen.tabTitles
                delegate: Pill {
                    required property int index
                    required property string modelData
                    icon: view.tabIcons[index]
                    label: modelData
                    focused: view.area === "tab" && view.index === index
                    bold: view.screen.selectedTab === index
                    border.color: focused ? AppTheme.white : bold ? AppTheme.accent : AppTheme.track
                    onTapped: view.screen.selectTab(index)
                }
            }
            Rectangle {
                id: searchBox
                readonly property bool focused: view.area === "search"
                width: 560; height: 60; radius: 30
                color: AppTheme.surface
                border.width: focused ? 3 : 1
                border.color: focused ? AppTheme.accent : AppTheme.track
                Icon {
                    id: searchIcon
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 28
                    color: AppTheme.textMuted
                }
                TextInput {
                    id: field
                    anchors.left: searchIcon.right
                    anchors.right: clearButton.left
                    anchors.margins: 14
                    anchors.verticalCenter: parent.verticalCenter
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 22
                    clip: true
                    text: view.screen.searchText
                    focus: searchBox.focused
                    onTextEdited: view.screen.setSearchText(text)
                    Txt {
                        visible: field.text === ""
                        text: "Search categories..."
                        color: AppTheme.textMuted
                    }
                    TapHandler { onTapped: view.screen.focusArea = "search" }
                }
                Icon {
                    id: clearButton
                    visible: view.screen.searchText !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"
                    size: 26
                    color: AppTheme.textMuted
                    TapHandler { onTapped: view.screen.clearSearch() }
                }
            }
            Pill {
                icon: "visibility"
                label: "Show All"
                focused: view.area === "showAll"
                onTapped: view.screen.setAllFiltered(false)
            }
            Pill {
                icon: "visibility_off"
                label: "Hide All"
                focused: view.area === "hideAll"
                onTapped: view.screen.setAllFiltered(true)
            }
        }

        GridView {
            id: grid
            x: 64; y: controls.y + controls.height + 32
            width: 1792; height: canvas.canvasHeight - y - 32
            cellWidth: width / 3
            cellHeight: 150
            clip: true
            visible: !view.screen.loading && count > 0
            model: view.screen.categories
            currentIndex: view.area === "card" ? view.index : -1
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex >= 0) reveal(currentIndex)
            Behavior on contentY { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            // The focused card sits at 25 % of the view.
            function reveal(i) {
                const rowTop = Math.floor(i / 3) * cellHeight
                contentY = Math.max(0, Math.min(rowTop - height * 0.25, contentHeight - height))
            }
            delegate: Item {
                id: cell
                required property int index
                required property string name
                required property var count
                required property bool is_hidden
                readonly property bool focused: view.area === "card" && view.index === index
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 10
                    radius: AppRadius.borderM
                    color: cell.focused ? AppTheme.focusFill : AppTheme.surface
                    border.width: cell.focused ? 3 : 1
                    border.color: cell.focused ? AppTheme.accent : AppTheme.track
                    scale: cell.focused ? 1.03 : 1
                    Behavior on scale { NumberAnimation { duration: 120 } }
                    Icon {
                        id: kindIcon
                        x: 24
                        anchors.verticalCenter: parent.verticalCenter
                        name: view.tabIcons[view.screen.selectedTab]
                        size: 40
                        color: cell.is_hidden ? AppTheme.textMuted : AppTheme.accent
                    }
                    Column {
                        anchors.left: kindIcon.right
                        anchors.right: badge.left
                        anchors.margins: 18
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Txt {
                            width: parent.width
                            text: cell.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 24
                            font.weight: cell.focused ? Font.Bold : Font.DemiBold
                        }
                        Txt {
                            // Read again when the tab (and so the noun counted) changes.
                            text: view.screen.selectedTab >= 0 ? view.screen.countText(cell.count) : ""
                            color: AppTheme.textMuted
                            font.pixelSize: 18
                        }
                    }
                    Rectangle {
                        id: badge
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        width: badgeContent.implicitWidth + 24
                        height: 40
                        radius: 20
                        color: cell.is_hidden ? AppTheme.withAlpha(AppTheme.errorColor, 0.18) : AppTheme.withAlpha(AppTheme.success, 0.18)
                        Row {
                            id: badgeContent
                            anchors.centerIn: parent
                            spacing: 6
                            Icon {
                                name: cell.is_hidden ? "visibility_off" : "visibility"
                                size: 22
                                color: cell.is_hidden ? AppTheme.errorColor : AppTheme.success
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Txt {
                                text: cell.is_hidden ? "Hidden" : "Visible"
                                color: cell.is_hidden ? AppTheme.errorColor : AppTheme.success
                                font.pixelSize: 18; font.weight: Font.DemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    TapHandler { onTapped: view.screen.toggleCategory(cell.index) }
                }
            }
        }

        // Loading and empty states.
        Icon {
            visible: view.screen.loading
            anchors.centerIn: grid
            name: "autorenew"
            size: 64
            color: AppTheme.accent
            RotationAnimation on rotation {
                running: view.screen.loading
                loops: Animation.Infinite
                from: 0; to: 360; duration: 1000
            }
        }
        Column {
            visible: !view.screen.loading && grid.count === 0
            anchors.centerIn: grid
            spacing: 16
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search_off"
                size: 72
                color: AppTheme.textMuted
            }
            Txt { text: view.screen.emptyText; color: AppTheme.textMuted; font.pixelSize: 26 }
        }

        Rectangle {
            visible: view.screen.message !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: canvas.canvasHeight - 140
            width: Math.min(messageText.implicitWidth + 80, 1400)
            height: 72
            radius: 36
            color: AppTheme.surface
            border.width: 2
            border.color: view.screen.messageKind === "error" ? AppTheme.errorColor : AppTheme.accent
            Txt { id: messageText; anchors.centerIn: parent; text: view.screen.message }
        }
    }
}
