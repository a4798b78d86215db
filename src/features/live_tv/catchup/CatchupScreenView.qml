import QtQuick
import Lumora

// The view of CatchupScreen: header, day bar, then the channel pane (32 % of the width) and the
// programme pane. It binds to the screen's focus and data and calls its actions on taps; it
// decides nothing.
Rectangle {
    id: view
    required property CatchupScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex
    readonly property var texts: screen.texts
    readonly property color accent: AppTheme.accent

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        Sidebar {
            id: sidebar
            height: 1080
            current: -1
            focusedEntry: view.area === "sidebar" ? view.at : -1
            factor: canvas.legibility
            onEntryTapped: entry => view.screen.tapSidebarEntry(entry)
        }

        Item {
            id: page
            x: sidebar.width
            width: 1920 - sidebar.width
            height: 1080

            // ---- header -------------------------------------------------------------------------------
            Item {
                id: header
                x: 40
                y: 28
                width: page.width - 80
                height: 96

                FocusableButton {
                    id: backButton
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    focused: view.area === "back"
                    padding: 14
                    onPressed: view.screen.leave()
                    Row {
                        spacing: 10
                        Icon { name: "arrow_back"; size: 28; color: AppTheme.white }
                        Label {
                            text: view.texts.back
                            color: AppTheme.white
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 22
                            font.weight: Font.DemiBold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }

                Column {
                    anchors.left: backButton.right
                    anchors.leftMargin: 28
                    anchors.right: searchBox.left
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Row {
                        spacing: 14
                        Label {
                            text: view.texts.title
                            color: AppTheme.white
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 34
                            font.weight: Font.Bold
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            radius: 6
                            color: AppTheme.withAlpha(AppTheme.accent, 0.18)
                            border.color: view.accent
                            border.width: 1
                            width: badgeText.implicitWidth + 18
                            height: badgeText.implicitHeight + 8
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: view.screen.archiveBadge
                                color: view.accent
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                        }
                    }
                    Label {
                        width: parent.width
                        text: view.screen.archiveSubtitle
                        color: AppTheme.textMuted
                        elide: Text.ElideRight
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 18
                    }
                }

                Rectangle {
                    id: searchBox
                    objectName: "searchBox"
                    anchors.right: clock.left
                    anchors.rightMargin: 32
                    anchors.verticalCenter: parent.verticalCenter
                    width: 460
                    height: 60
                    radius: 30
                    color: AppTheme.withAlpha(AppTheme.white, view.area === "search" ? 0.12 : 0.06)
                    border.width: 2
                    border.color: view.area === "search" ? view.accent : AppTheme.withAlpha(AppTheme.white, 0.12)
                    Icon {
                        id: searchIcon
                        name: "search"
                        size: 28
                        color: AppTheme.withAlpha(AppTheme.white, 0.7)
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    TextInput {
                        id: searchField
                        anchors.left: searchIcon.right
                        anchors.leftMargin: 12
                        anchors.right: clearIcon.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        color: AppTheme.white
                        clip: true
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 22
                        text: view.screen.search.text
                        focus: view.area === "search"
                        onTextEdited: view.screen.search.setText(text, cursorPosition)
                        onCursorPositionChanged: view.screen.search.setSelection(cursorPosition, selectionStart, selectionEnd)
                        Label {
                            visible: searchField.text === ""
                            anchors.verticalCenter: parent.verticalCenter
                            text: view.texts.searchHint
                            color: AppTheme.withAlpha(AppTheme.white, 0.4)
                            font: searchField.font
                        }
                    }
                    TapHandler { onTapped: view.screen.focusSearch() }
                    Icon {
                        id: clearIcon
                        name: "close"
                        size: 26
                        visible: !view.screen.search.isEmpty
                        width: visible ? size : 0
                        color: AppTheme.withAlpha(AppTheme.white, 0.7)
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        TapHandler { onTapped: view.screen.clearSearch() }
                    }
                }

                Column {
                    id: clock
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        anchors.right: parent.right
                        text: view.screen.clockText
                        color: AppTheme.white
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 30
                        font.weight: Font.Bold
                    }
                    Label {
                        anchors.right: parent.right
                        text: view.screen.dateText
                        color: AppTheme.textMuted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16
                    }
                }
            }

            Connections {
                target: view.screen.search
                function onCursorPositionChanged() {
                    if (searchField.cursorPosition !== view.screen.search.cursorPosition)
                        searchField.cursorPosition = view.screen.search.cursorPosition
                }
            }

            // ---- day bar ------------------------------------------------------------------------------
            Row {
                id: dayBar
                x: 40
                anchors.top: header.bottom
                anchors.topMargin: 18
                spacing: 14
                Repeater {
                    model: view.screen.dayLabels
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string modelData
                        readonly property bool selected: view.screen.selectedDay === index
                        readonly property bool focused: view.area === "days" && view.at === index
                        width: chipRow.implicitWidth + 36
                        height: 54
                        radius: 27
                        color: selected ? view.accent : AppTheme.withAlpha(AppTheme.white, focused ? 0.16 : 0.06)
                        border.width: 2.5
                        border.color: focused ? (selected ? AppTheme.white : view.accent) : "transparent"
                        scale: focused ? 1.05 : 1.0
                        Behavior on scale { NumberAnimation { duration: 150 } }
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 8
                            Icon {
                                visible: chip.selected
                                name: "calendar_today"
                                size: 22
                                color: AppTheme.accentForeground
                            }
                            Label {
                                text: chip.modelData
                                color: chip.selected ? AppTheme.accentForeground : AppTheme.white
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 20
                                font.weight: chip.selected ? Font.Bold : Font.Medium
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            // The selected channel's archive reaches this day.
                            Icon {
                                visible: chip.index < view.screen.archiveDays
                                name: "history"
                                size: 18
                                color: chip.selected ? AppTheme.accentForeground : view.accent
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        TapHandler { onTapped: view.screen.selectDay(chip.index) }
                    }
                }
            }

            // ---- body ---------------------------------------------------------------------------------
            Item {
                id: body
                anchors.top: dayBar.bottom
                anchors.topMargin: 22
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                Spinner {
                    anchors.centerIn: parent
                    visible: view.screen.isLoading
                }

                // Channels pane
                Item {
                    id: channelPane
                    visible: !view.screen.isLoading
                    x: 40
                    width: page.width * 0.32 - 40
                    height: parent.height

                    ListView {
                        id: categoryList
                        objectName: "categoryList"
                        width: parent.width
                        height: 56
                        orientation: ListView.Horizontal
                        spacing: 10
                        clip: true
                        model: view.screen.categories
                        currentIndex: view.area === "categories" ? view.at : view.screen.focusedCategoryIndex
                        highlightMoveDuration: 150
                        delegate: Rectangle {
                            id: categoryChip
                            required property int index
                            required property string modelData
                            readonly property bool selected: view.screen.selectedCategory === modelData
                            readonly property bool focused: view.area === "categories" && view.at === index
                            width: categoryRow.implicitWidth + 28
                            height: 48
                            radius: 24
                            color: selected ? AppTheme.withAlpha(AppTheme.accent, 0.22) : AppTheme.withAlpha(AppTheme.white, 0.06)
                            border.width: 2
                            border.color: focused ? view.accent : selected ? AppTheme.withAlpha(AppTheme.accent, 0.5) : "transparent"
                            Row {
                                id: categoryRow
                                anchors.centerIn: parent
                                spacing: 6
                                Icon {
                                    visible: categoryChip.index === 1
                                    name: "star"
                                    size: 20
                                    color: view.accent
                                }
                                Label {
                                    text: categoryChip.modelData
                                    color: categoryChip.selected || categoryChip.focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.7)
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 17
                                    font.weight: categoryChip.selected ? Font.Bold : Font.Medium
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            TapHandler { onTapped: view.screen.selectCategory(categoryChip.index) }
                        }
                    }

                    Label {
                        anchors.top: categoryList.bottom
                        anchors.topMargin: 40
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: view.screen.channels.count === 0
                        text: view.texts.noChannels
                        color: AppTheme.textMuted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 20
                    }

                    ListView {
                        id: channelList
                        objectName: "channelList"
                        anchors.top: categoryList.bottom
                        anchors.topMargin: 14
                        anchors.bottom: parent.bottom
                        width: parent.width
                        clip: true
                        spacing: 6
                        model: view.screen.channels
                        currentIndex: view.area === "channels" ? view.at : view.screen.selectedChannelIndex
                        highlightMoveDuration: 150
                        reuseItems: true
                        delegate: CatchupChannelRow {
                            width: channelList.width
                            focused: view.area === "channels" && view.at === index
                            selected: view.screen.selectedChannelIndex === index
                            fontSize: view.screen.fontSize
                            onTapped: view.screen.selectChannel(index)
                        }
                    }
                }

                Rectangle {
                    id: divider
                    visible: !view.screen.isLoading
                    x: page.width * 0.32 + 12
                    width: 1
                    height: parent.height - 20
                    color: AppTheme.withAlpha(AppTheme.white, 0.10)
                }

                // Programmes pane
                Item {
                    id: programmePane
                    visible: !view.screen.isLoading
                    anchors.left: divider.right
                    anchors.leftMargin: 28
                    anchors.right: parent.right
                    anchors.rightMargin: 40
                    height: parent.height

                    Label {
                        anchors.centerIn: parent
                        visible: !view.screen.hasSelectedChannel
                        text: view.texts.selectChannel
                        color: AppTheme.textMuted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 22
                    }

                    Label {
                        anchors.centerIn: parent
                        visible: view.screen.hasSelectedChannel && view.screen.programmes.count === 0
                        text: view.screen.channelArchived ? view.texts.noArchiveDay : view.texts.noChannelArchive
                        color: AppTheme.textMuted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 22
                    }

                    Item {
                        id: programmeHeader
                        visible: view.screen.hasSelectedChannel
                        width: parent.width
                        height: 80
                        AppCachedImage {
                            id: headerLogo
                            width: 64
                            height: 64
                            anchors.verticalCenter: parent.verticalCenter
                            logoUrl: view.screen.channelLogo
                            fit: Image.PreserveAspectFit
                        }
                        Column {
                            anchors.left: headerLogo.right
                            anchors.leftMargin: 18
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Label {
                                width: parent.width
                                text: view.screen.channelTitle
                                elide: Text.ElideRight
                                color: AppTheme.white
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 28
                                font.weight: Font.Bold
                            }
                            Label {
                                width: parent.width
                                text: view.screen.archiveSummary
                                elide: Text.ElideRight
                                color: AppTheme.textMuted
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 18
                            }
                        }
                    }

                    ListView {
                        id: programmeList
                        objectName: "programmeList"
                        visible: view.screen.hasSelectedChannel
                        anchors.top: programmeHeader.bottom
                        anchors.topMargin: 14
                        anchors.bottom: parent.bottom
                        width: parent.width
                        clip: true
                        spacing: 12
                        model: view.screen.programmes
                        currentIndex: view.area === "programmes" ? view.at : view.screen.onAirIndex
                        highlightMoveDuration: 150
                        // The card in hand (the one on air, when the list opens) stays clear of
                        // the edges, with what came before it above.
                        highlightRangeMode: ListView.ApplyRange
                        preferredHighlightBegin: height * 0.35
                        preferredHighlightEnd: height * 0.65
                        delegate: CatchupProgrammeCard {
                            width: programmeList.width
                            focused: view.area === "programmes" && view.at === index
                            texts: view.texts
                            onTapped: view.screen.playProgramme(index)
                        }
                    }
                }
            }

            // Short notices (why a programme cannot be replayed yet).
            Rectangle {
                visible: view.screen.message !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                y: 1080 - 140
                width: Math.min(messageText.implicitWidth + 80, page.width - 80)
                height: 72
                radius: 36
                color: AppTheme.surface
                border.width: 2
                border.color: view.screen.messageKind === "error" ? AppTheme.errorColor : view.accent
                Label {
                    id: messageText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 80)
                    elide: Text.ElideRight
                    text: view.screen.message
                    color: AppTheme.white
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 24
                }
            }
        }
    }
}
