import QtQuick
import Lumora

// The settings cards on a 1920 x 1080 canvas scaled to the window. Focus, values and every action
// live in SettingsScreen; taps call its actions.
Rectangle {
    id: view
    required property SettingsScreen screen
    color: AppTheme.background

    readonly property string area: screen.focusArea
    readonly property int index: screen.focusIndex

    component Txt: Label {
        color: AppTheme.text
        font.pixelSize: 22
    }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        // Header: back button, title, clock.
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
                TapHandler { onTapped: view.screen.navigateBack() }
            }
            Column {
                x: back.width + 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Txt { text: "Settings"; font.pixelSize: 44; font.weight: Font.Bold }
                Txt {
                    text: "Customize your playback, privacy and streaming preferences"
                    color: AppTheme.textMuted
                }
            }
            Column {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Txt {
                    anchors.right: parent.right
                    text: view.screen.timeText
                    font.pixelSize: 40; font.weight: Font.Bold
                }
                Txt {
                    anchors.right: parent.right
                    text: view.screen.dateText
                    color: AppTheme.textMuted
                }
            }
        }

        // Wider and taller than the cards by a margin: a focused card grows and must not be cut
        // at the view's edges.
        Flickable {
            id: scroller
            readonly property int margin: 24
            // Above the cards a section title always comes first: less room is needed there.
            readonly property int topMargin: 8
            x: 64 - margin; y: header.y + header.height + 24 - topMargin
            width: 1792 + 2 * margin; height: canvas.canvasHeight - y - 24
            contentHeight: sections.height + topMargin + margin + 16
            clip: true
            Behavior on contentY { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

            // Keeps the focused card in view, placed at 30 % of the view.
            function reveal(item) {
                if (!item)
                    return
                const p = item.mapToItem(scroller.contentItem, 0, 0)
                const target = p.y - height * 0.3
                contentY = Math.max(0, Math.min(target, contentHeight - height))
            }

            Column {
                id: sections
                x: scroller.margin; y: scroller.topMargin
                width: 1792
                spacing: 28
                Repeater {
                    model: view.screen.sectionTitles
                    delegate: Column {
                        id: sectionColumn
                        required property int index
                        required property string modelData
                        width: sections.width
                        spacing: 14
                        Txt {
                            text: sectionColumn.modelData
                            color: AppTheme.accent
                            font.pixelSize: 20; font.weight: Font.Bold
                            font.letterSpacing: 2
                        }
                        Flow {
                            width: parent.width
                            spacing: 20
                            Repeater {
                                model: view.screen.cards
                                delegate: Rectangle {
                                    id: card
                                    required property int index
                                    required property string title
                                    required property string subtitle
                                    required property string kind
                                    required property string value
                                    required property bool on
                                    required property int section
                                    // Every section repeats every card (showing its own): only the
                                    // shown one may take the focus, or the others scroll the view.
                                    readonly property bool focused: section === sectionColumn.index
                                                                    && view.area === "card" && view.index === index
                                    visible: section === sectionColumn.index
                                    width: visible ? (sections.width - 3 * 20) / 4 : 0
                                    height: visible ? 150 : 0
                                    radius: AppRadius.borderM
                                    color: focused ? AppTheme.focusFill : AppTheme.surface
                                    border.width: focused ? 3 : 1
                                    border.color: focused ? AppTheme.accent : AppTheme.track
                                    scale: focused ? 1.03 : 1
                                    Behavior on scale { NumberAnimation { duration: 120 } }
                                    onFocusedChanged: if (focused) scroller.reveal(card)
                                    Column {
                                        anchors.left: parent.left
                                        anchors.right: trailing.left
                                        anchors.leftMargin: 24
                                        anchors.rightMargin: card.kind === "value" ? 4 : 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 8
                                        Txt {
                                            width: parent.width
                                            text: card.title
                                            elide: Text.ElideRight
                                            font.pixelSize: 24
                                            font.weight: card.focused ? Font.Bold : Font.DemiBold
                                        }
                                        Txt {
                                            width: parent.width
                                            text: card.subtitle
                                            color: AppTheme.textMuted
                                            font.pixelSize: 17
                                            wrapMode: Text.WordWrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                        }
                                        // A value has a line of its own: long ones ("Large (25px -
                                        // Recommended)") are read whole, and the title keeps the width.
                                        Txt {
                                            visible: card.kind === "value"
                                            width: parent.width
                                            text: card.value
                                            elide: Text.ElideRight
                                            color: AppTheme.accent
                                            font.pixelSize: 18; font.weight: Font.DemiBold
                                        }
                                    }
                                    Item {
                                        id: trailing
                                        anchors.right: parent.right
                                        anchors.rightMargin: 20
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: card.kind === "value" ? 0 : card.kind === "switch" ? 56 : 28
                                        height: 32
                                        Rectangle {
                                            visible: card.kind === "switch"
                                            anchors.fill: parent
                                            radius: height / 2
                                            color: card.on ? AppTheme.accent : AppTheme.track
                                            Rectangle {
                                                width: 26; height: 26; radius: 13
                                                anchors.verticalCenter: parent.verticalCenter
                                                x: card.on ? parent.width - width - 3 : 3
                                                color: AppTheme.white
                                            }
                                            TapHandler { onTapped: view.screen.toggleAutoPlay() }
                                        }
                                        Icon {
                                            visible: card.kind === "chevron"
                                            anchors.centerIn: parent
                                            name: "chevron_right"
                                            size: 28
                                            color: card.focused ? AppTheme.accent : AppTheme.textMuted
                                        }
                                    }
                                    TapHandler { onTapped: view.screen.tapCard(card.index) }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The floating message.
        Rectangle {
            visible: view.screen.message !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: canvas.canvasHeight - 140
            width: Math.min(messageText.implicitWidth + 120, 1400)
            height: 72
            radius: 36
            color: AppTheme.surface
            border.width: 2
            border.color: view.screen.messageKind === "error" ? AppTheme.errorColor : AppTheme.accent
            Row {
                anchors.centerIn: parent
                spacing: 14
                Icon {
                    name: view.screen.messageKind === "error" ? "error_outline"
                        : view.screen.messageKind === "info" ? "info" : "check_circle"
                    size: 30
                    color: view.screen.messageKind === "error" ? AppTheme.errorColor : AppTheme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Txt { id: messageText; text: view.screen.message; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
