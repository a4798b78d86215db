import QtQuick
import Lumora

// The view of FavoritesScreen: header with the filter, the tab row, and the favourites (or the
// empty state). Focus and every action live in the screen.
Rectangle {
    id: view
    required property FavoritesScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex
    readonly property MediaBrowser browser: screen.browser
    readonly property bool compact: browser.compact
    readonly property real margin: compact ? AppTheme.rs(20) : AppTheme.rs(48)

    Binding { target: view.browser; property: "windowWidth"; value: view.width }

    component Caption: Label {
        font.pixelSize: AppTheme.rt(AppTheme.bodyLarge.size)
    }

    component CountBadge: Rectangle {
        property string label
        width: badgeLabel.implicitWidth + AppTheme.rs(18)
        height: AppTheme.rs(28)
        radius: height / 2
        color: AppTheme.withAlpha(AppTheme.accent, 0.18)
        border.width: 1
        border.color: AppTheme.withAlpha(AppTheme.accent, 0.5)
        Caption {
            id: badgeLabel
            anchors.centerIn: parent
            text: parent.label
            color: AppTheme.accent
            font.pixelSize: AppTheme.rt(13)
            font.weight: Font.Bold
        }
    }

    // ---- header --------------------------------------------------------------------------------
    Item {
        id: header
        x: view.margin
        y: view.compact ? AppTheme.rs(16) : AppTheme.rs(32)
        width: view.width - 2 * view.margin
        height: view.compact ? compactTitle.height + AppTheme.rs(12) + filter.height
                             : Math.max(titleBlock.height, filter.height)

        FocusableButton {
            id: backButton
            visible: !view.compact
            anchors.verticalCenter: titleBlock.verticalCenter
            focused: view.area === "back"
            padding: AppTheme.rs(12)
            onPressed: view.screen.activate("back", 0)
            Row {
                spacing: AppTheme.rs(8)
                Icon { name: "arrow_back"; size: AppTheme.rs(24); anchors.verticalCenter: parent.verticalCenter }
                Caption { text: "Back"; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Column {
            id: titleBlock
            visible: !view.compact
            anchors.left: backButton.right
            anchors.leftMargin: AppTheme.rs(24)
            anchors.right: filter.left
            anchors.rightMargin: AppTheme.rs(24)
            spacing: AppTheme.rs(6)
            Row {
                spacing: AppTheme.rs(12)
                Icon { name: "favorite"; size: AppTheme.rs(34); color: AppTheme.errorColor; anchors.verticalCenter: parent.verticalCenter }
                Caption {
                    text: "My Favorites"
                    font.pixelSize: AppTheme.rt(AppTheme.headlineMedium.size)
                    font.weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
                CountBadge { label: view.browser.totalCount + " SAVED"; anchors.verticalCenter: parent.verticalCenter }
            }
            Caption {
                width: parent.width
                text: "Quick access to all your favorite movies, TV series, and live channels"
                color: AppTheme.textMuted
                elide: Text.ElideRight
                font.pixelSize: AppTheme.rt(AppTheme.bodyMedium.size)
            }
        }

        Row {
            id: compactTitle
            visible: view.compact
            spacing: AppTheme.rs(10)
            Icon {
                name: "arrow_back"; size: AppTheme.rs(28)
                anchors.verticalCenter: parent.verticalCenter
                TapHandler { onTapped: view.screen.activate("back", 0) }
            }
            Icon { name: "favorite"; size: AppTheme.rs(26); color: AppTheme.errorColor; anchors.verticalCenter: parent.verticalCenter }
            Caption {
                text: "My Favorites"
                font.pixelSize: AppTheme.rt(AppTheme.headlineSmall.size)
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
            CountBadge { label: view.browser.totalCount; anchors.verticalCenter: parent.verticalCenter }
        }

        FilterField {
            id: filter
            anchors.right: parent.right
            y: view.compact ? compactTitle.height + AppTheme.rs(12) : (header.height - height) / 2
            width: view.compact ? header.width : AppTheme.rs(300)
            model: view.screen.filter
            focused: view.area === "field"
            hint: "Filter favorites..."
            rightInset: clearButton.visible ? clearButton.width + AppTheme.rs(16) : AppTheme.rs(12)
            onTapped: view.screen.activate("field", 0)

            Rectangle {
                id: clearButton
                visible: !view.screen.filter.isEmpty
                anchors.right: parent.right
                anchors.rightMargin: AppTheme.rs(8)
                anchors.verticalCenter: parent.verticalCenter
                width: AppTheme.rs(36)
                height: width
                radius: width / 2
                readonly property bool focused: view.area === "clear"
                color: focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.1)
                border.width: focused ? AppTheme.rs(2) : 0
                border.color: AppTheme.white
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    size: AppTheme.rs(20)
                    color: clearButton.focused ? AppTheme.accentForeground : AppTheme.white
                }
                TapHandler { onTapped: view.screen.activate("clear", 0) }
            }
        }
    }

    // ---- tabs ----------------------------------------------------------------------------------
    Flickable {
        id: tabStrip
        x: view.margin
        anchors.top: header.bottom
        anchors.topMargin: AppTheme.rs(24)
        width: view.width - 2 * view.margin
        height: tabs.height + AppTheme.rs(8)
        contentWidth: tabs.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        MediaTabRow {
            id: tabs
            y: AppTheme.rs(4)
            x: AppTheme.rs(4)
            browser: view.browser
            focusedIndex: view.area === "tab" ? view.at : -1
            onTabTapped: (index) => view.screen.activate("tab", index)
        }
    }

    // ---- content -------------------------------------------------------------------------------
    Item {
        id: content
        x: view.margin
        anchors.top: tabStrip.bottom
        anchors.topMargin: AppTheme.rs(20)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: AppTheme.rs(16)
        width: view.width - 2 * view.margin

        Spinner {
            visible: view.screen.loading
            anchors.centerIn: parent
            size: AppTheme.rs(56)
        }

        Column {
            id: emptyState
            visible: !view.screen.loading && view.browser.totalCount === 0
            anchors.centerIn: parent
            width: Math.min(parent.width, AppTheme.rs(720))
            spacing: AppTheme.rs(16)
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: AppTheme.rs(110)
                height: width
                radius: width / 2
                color: AppTheme.withAlpha(AppTheme.errorColor, 0.12)
                Icon { anchors.centerIn: parent; name: "favorite_border"; size: AppTheme.rs(54); color: AppTheme.errorColor }
            }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "No Favorites Saved Yet"
                font.pixelSize: AppTheme.rt(AppTheme.headlineSmall.size)
                font.weight: Font.Bold
            }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Press the \u2764\uFE0F Favorite button on any movie, series, or channel to add it here"
                color: AppTheme.textMuted
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: AppTheme.rs(12)
                Repeater {
                    model: [["movie", "Browse Movies"], ["tv", "Browse Series"], ["live_tv", "Browse Live TV"]]
                    delegate: FocusableButton {
                        required property int index
                        required property var modelData
                        padding: AppTheme.rs(14)
                        onPressed: view.screen.browse(index)
                        Row {
                            spacing: AppTheme.rs(8)
                            Icon { name: modelData[0]; size: AppTheme.rs(22); color: AppTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                            Caption { text: modelData[1]; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                }
            }
        }

        MediaResults {
            visible: !view.screen.loading && view.browser.totalCount > 0
            anchors.fill: parent
            browser: view.browser
            focusArea: view.area
            focusIndex: view.at
            showHearts: true
            fontSize: view.screen.fontSize
            onCardTapped: (kind, index) => view.screen.activate(kind, index)
            onHeartTapped: (kind, index) => view.screen.removeCard(kind, index)
        }
    }

    // ---- message -------------------------------------------------------------------------------
    Rectangle {
        visible: view.screen.message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: AppTheme.rs(40)
        width: messageText.implicitWidth + AppTheme.rs(40)
        height: messageText.implicitHeight + AppTheme.rs(24)
        radius: AppTheme.rs(AppRadius.borderM)
        color: view.screen.messageKind === "error" ? AppTheme.errorColor : AppTheme.surface
        Caption { id: messageText; anchors.centerIn: parent; text: view.screen.message; color: AppTheme.white }
    }
}
