import QtQuick
import Lumora

// The view of MasterSearchScreen: the search box with its Delete and Clear buttons, the tab row
// while something is typed, and the discovery, no-results or results view. Focus and every
// action live in the screen.
Rectangle {
    id: view
    required property MasterSearchScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex
    readonly property MediaBrowser browser: screen.browser
    readonly property bool compact: browser.compact
    readonly property bool typed: screen.query !== ""
    readonly property real margin: compact ? AppTheme.rs(20) : AppTheme.rs(48)

    Binding { target: view.browser; property: "windowWidth"; value: view.width }

    component Caption: Label {
        font.pixelSize: AppTheme.rt(AppTheme.bodyLarge.size)
    }

    // A round button beside the field: Delete and Clear.
    component FieldButton: Rectangle {
        id: fieldButton
        property string icon
        property string label
        property bool focused: false
        property bool showLabel: true
        signal tapped()
        width: buttonRow.implicitWidth + AppTheme.rs(24)
        height: AppTheme.rs(40)
        radius: height / 2
        color: focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.1)
        border.width: focused ? AppTheme.rs(2) : 0
        border.color: AppTheme.white
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: AppTheme.rs(6)
            Icon {
                name: fieldButton.icon
                size: AppTheme.rs(20)
                color: fieldButton.focused ? AppTheme.accentForeground : AppTheme.white
                anchors.verticalCenter: parent.verticalCenter
            }
            Caption {
                visible: fieldButton.showLabel
                text: fieldButton.label
                color: fieldButton.focused ? AppTheme.accentForeground : AppTheme.white
                font.pixelSize: AppTheme.rt(15)
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        TapHandler { onTapped: fieldButton.tapped() }
    }

    // ---- header --------------------------------------------------------------------------------
    Item {
        id: header
        x: view.margin
        y: view.compact ? AppTheme.rs(16) : AppTheme.rs(32)
        width: view.width - 2 * view.margin
        height: view.compact ? compactTitle.height + AppTheme.rs(12) + searchBox.height : searchBox.height

        FocusableButton {
            id: backButton
            visible: !view.compact
            anchors.verticalCenter: parent.verticalCenter
            focused: view.area === "back"
            padding: AppTheme.rs(12)
            onPressed: view.screen.activate("back", 0)
            Row {
                spacing: AppTheme.rs(8)
                Icon { name: "arrow_back"; size: AppTheme.rs(24); anchors.verticalCenter: parent.verticalCenter }
                Caption { text: "Back"; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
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
            Icon { name: "search"; size: AppTheme.rs(26); color: AppTheme.accent; anchors.verticalCenter: parent.verticalCenter }
            Caption {
                text: "Master Search"
                font.pixelSize: AppTheme.rt(AppTheme.headlineSmall.size)
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        FilterField {
            id: searchBox
            x: view.compact ? 0 : backButton.width + AppTheme.rs(24)
            y: view.compact ? compactTitle.height + AppTheme.rs(12) : 0
            width: header.width - x
            height: AppTheme.rs(60)
            model: view.screen.field
            focused: view.area === "field"
            hint: "Search Movies, Series, Channels..."
            textSize: AppTheme.rt(20)
            rightInset: fieldButtons.visible ? fieldButtons.width + AppTheme.rs(20) : AppTheme.rs(12)
            onTapped: view.screen.activate("field", 0)

            Row {
                id: fieldButtons
                visible: !view.screen.field.isEmpty
                anchors.right: parent.right
                anchors.rightMargin: AppTheme.rs(10)
                anchors.verticalCenter: parent.verticalCenter
                spacing: AppTheme.rs(8)
                FieldButton {
                    icon: "backspace"; label: "Delete"
                    showLabel: !view.compact
                    focused: view.area === "delete"
                    onTapped: view.screen.activate("delete", 0)
                }
                FieldButton {
                    icon: "close"; label: "Clear"
                    showLabel: !view.compact
                    focused: view.area === "clear"
                    onTapped: view.screen.activate("clear", 0)
                }
            }
        }
    }

    // ---- tabs ----------------------------------------------------------------------------------
    Flickable {
        id: tabStrip
        visible: !view.screen.field.isEmpty
        x: view.margin
        anchors.top: header.bottom
        anchors.topMargin: AppTheme.rs(24)
        width: view.width - 2 * view.margin
        height: visible ? tabs.height + AppTheme.rs(8) : 0
        contentWidth: tabs.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        MediaTabRow {
            id: tabs
            x: AppTheme.rs(4)
            y: AppTheme.rs(4)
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
            visible: view.screen.searching
            anchors.centerIn: parent
            size: AppTheme.rs(56)
        }

        // Discovery: nothing typed yet.
        Column {
            visible: !view.screen.searching && !view.typed
            anchors.centerIn: parent
            width: Math.min(parent.width, AppTheme.rs(1100))
            spacing: AppTheme.rs(16)
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: AppTheme.rs(110)
                height: width
                radius: width / 2
                color: AppTheme.withAlpha(AppTheme.accent, 0.12)
                Icon { anchors.centerIn: parent; name: "search"; size: AppTheme.rs(54); color: AppTheme.accent }
            }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Search Your Entire Library"
                font.pixelSize: AppTheme.rt(AppTheme.headlineSmall.size)
                font.weight: Font.Bold
            }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Explore thousands of Movies, TV Series, and Live TV channels instantly"
                color: AppTheme.textMuted
            }
            Item { width: 1; height: AppTheme.rs(12) }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "POPULAR DISCOVERY CATEGORIES"
                color: AppTheme.textMuted
                font.pixelSize: AppTheme.rt(13)
                font.weight: Font.Bold
                font.letterSpacing: 2
            }
            Flow {
                id: tagFlow
                width: parent.width
                spacing: AppTheme.rs(12)
                Repeater {
                    model: view.screen.quickTags
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string modelData
                        readonly property bool focused: view.area === "tag" && view.at === index
                        width: chipRow.implicitWidth + AppTheme.rs(28)
                        height: AppTheme.rs(44)
                        radius: height / 2
                        color: focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.06)
                        border.width: focused ? AppTheme.rs(2) : 1
                        border.color: focused ? AppTheme.white : AppTheme.withAlpha(AppTheme.white, 0.12)
                        scale: focused ? 1.05 : 1.0
                        Behavior on scale { NumberAnimation { duration: 150 } }
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: AppTheme.rs(6)
                            Icon {
                                name: "trending_up"
                                size: AppTheme.rs(18)
                                color: chip.focused ? AppTheme.accentForeground : AppTheme.accent
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Caption {
                                text: chip.modelData
                                color: chip.focused ? AppTheme.accentForeground : AppTheme.text
                                font.pixelSize: AppTheme.rt(15)
                                font.weight: Font.DemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        TapHandler { onTapped: view.screen.activate("tag", chip.index) }
                    }
                }
            }
        }

        // No results for what was typed.
        Column {
            visible: !view.screen.searching && view.typed && view.browser.totalCount === 0
            anchors.centerIn: parent
            width: Math.min(parent.width, AppTheme.rs(900))
            spacing: AppTheme.rs(14)
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search_off"
                size: AppTheme.rs(72)
                color: AppTheme.withAlpha(AppTheme.white, 0.35)
            }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                text: view.screen.noResultsText
                font.pixelSize: AppTheme.rt(AppTheme.titleLarge.size)
                font.weight: Font.Bold
            }
            Caption {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Try typing a different name, genre, or keyword"
                color: AppTheme.textMuted
            }
        }

        MediaResults {
            visible: !view.screen.searching && view.typed && view.browser.totalCount > 0
            anchors.fill: parent
            browser: view.browser
            focusArea: view.area
            focusIndex: view.at
            fontSize: view.screen.fontSize
            onCardTapped: (kind, index) => view.screen.activate(kind, index)
        }
    }
}
