import QtQuick
import Lumora

// The one view of every TvDialogModel: a dark rounded card over a dimmed screen, with a header
// (icon tile, title, optional subtitle, a round close button), a thin divider and the body
// (message, custom body view, then the rows). It draws the model and turns taps into the model's
// tap()/close(); the keys never come here (the model gets them first from the dispatcher).
Item {
    id: root
    required property TvDialogModel dialog
    readonly property bool errorTone: dialog.tone === "error"
    readonly property color toneColor: errorTone ? AppTheme.errorColor : AppTheme.accent

    // The barrier: dims the screen, takes every tap, closes the dialog when it may be dismissed.
    Rectangle {
        anchors.fill: parent
        color: AppTheme.scrim
        TapHandler { onTapped: if (root.dialog.dismissible) root.dialog.close() }
    }

    ScreenCanvas {
        anchors.fill: parent

        Rectangle {
            id: card
            width: root.dialog.cardWidth
            height: Math.min(1000, header.height + 1 + body.contentHeight + 56)
            anchors.centerIn: parent
            radius: 24
            color: AppTheme.surface
            border.width: 1
            border.color: AppTheme.outline
            // Taps on the card stay on the card.
            TapHandler {}

            // A dialog with neither title nor close button (a progress view) is all body.
            readonly property bool hasHeader: root.dialog.title !== "" || root.dialog.dismissible
            Item {
                id: header
                visible: card.hasHeader
                x: 28; y: 24
                width: card.width - 56
                height: visible ? Math.max(56, titles.height) + 24 : 0
                Rectangle {
                    id: iconTile
                    visible: root.dialog.icon !== ""
                    width: visible ? 56 : 0
                    height: 56
                    radius: 14
                    color: AppTheme.withAlpha(root.toneColor, 0.15)
                    Icon { anchors.centerIn: parent; name: root.dialog.icon; size: 30; color: root.toneColor }
                }
                Column {
                    id: titles
                    anchors.left: iconTile.right
                    anchors.leftMargin: iconTile.visible ? 18 : 0
                    anchors.right: closeButton.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: iconTile.verticalCenter
                    spacing: 4
                    Label {
                        width: parent.width
                        text: root.dialog.title
                        font.pixelSize: 28
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    Label {
                        visible: root.dialog.subtitle !== ""
                        width: parent.width
                        text: root.dialog.subtitle
                        font.pixelSize: 18
                        color: AppTheme.textMuted
                        wrapMode: Text.Wrap
                    }
                }
                Rectangle {
                    id: closeButton
                    visible: root.dialog.dismissible
                    anchors.right: parent.right
                    anchors.verticalCenter: iconTile.verticalCenter
                    width: visible ? 44 : 0
                    height: 44
                    radius: 22
                    color: AppTheme.glass10
                    Icon { anchors.centerIn: parent; name: "close"; size: 24; color: AppTheme.text }
                    TapHandler { onTapped: root.dialog.close() }
                }
            }
            Rectangle {
                id: divider
                visible: card.hasHeader
                anchors.top: header.bottom
                width: card.width
                height: 1
                color: AppTheme.outline
            }

            Flickable {
                id: body
                anchors.top: card.hasHeader ? divider.bottom : card.top
                anchors.topMargin: card.hasHeader ? 20 : 28
                x: 28
                width: card.width - 56
                height: card.height - header.height - 1 - 56
                contentHeight: content.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: content
                    width: body.width
                    spacing: 14
                    Label {
                        visible: root.dialog.message !== ""
                        width: parent.width
                        text: root.dialog.message
                        font.pixelSize: 22
                        color: AppTheme.textMuted
                        wrapMode: Text.Wrap
                    }
                    Loader {
                        id: customBody
                        width: parent.width
                        active: root.dialog.bodyView.toString() !== ""
                        visible: active
                        Component.onCompleted: if (active) setSource(root.dialog.bodyView, { "model": root.dialog.bodyModel })
                    }
                    Repeater {
                        id: rows
                        model: root.dialog
                        delegate: DialogRow {
                            visible: !(root.dialog.buttonsInRow && kind === "button")
                            width: content.width
                        }
                    }
                    Row {
                        visible: root.dialog.buttonsInRow
                        anchors.right: parent.right
                        spacing: 14
                        Repeater {
                            model: root.dialog
                            delegate: DialogRow {
                                visible: kind === "button"
                                inLine: true
                            }
                        }
                    }
                }
            }
        }
    }

    // The focused row's item (the on-screen keyboard keeps clear of a text row).
    function focusedRowItem() {
        return rows.itemAt(root.dialog.focusIndex)
    }

    // Keeps the focused row inside the scrolling body.
    Connections {
        target: root.dialog
        function onFocusIndexChanged() {
            const item = rows.itemAt(root.dialog.focusIndex)
            if (!item || !item.visible)
                return
            const top = item.mapToItem(content, 0, 0).y
            if (top < body.contentY)
                body.contentY = top
            else if (top + item.height > body.contentY + body.height)
                body.contentY = top + item.height - body.height
        }
    }

    // One row, drawn by its kind.
    component DialogRow: Item {
        id: row
        required property int index
        required property string kind
        required property string title
        required property string subtitle
        required property string icon
        required property string value
        required property bool checked
        required property bool available
        required property bool secondary
        required property bool destructive
        property bool inLine: false
        readonly property bool focused: root.dialog.focusIndex === index
        readonly property bool isButton: kind === "button"

        implicitWidth: isButton ? buttonLabel.implicitWidth + 64 : 560
        implicitHeight: isButton ? 60 : (kind === "card" ? 72 : 84)
        height: implicitHeight

        Rectangle {
            id: frame
            anchors.fill: parent
            radius: row.isButton ? 14 : 16
            color: row.isButton
                   ? (row.destructive ? AppTheme.errorColor
                      : row.secondary ? AppTheme.withAlpha(AppTheme.white, row.focused ? 0.22 : 0.10)
                      : AppTheme.accent)
                   : (row.focused ? AppTheme.glass07 : "transparent")
            opacity: row.isButton && !row.available ? 0.5 : 1
            border.width: row.focused ? 2 : 0
            border.color: row.isButton || row.kind === "tile" ? AppTheme.white : AppTheme.accent
        }

        // Buttons: the label.
        Label {
            id: buttonLabel
            visible: row.isButton
            anchors.centerIn: parent
            text: row.title
            font.weight: Font.Bold
            font.pixelSize: 22
            color: row.destructive || row.secondary ? AppTheme.white : AppTheme.accentForeground
        }

        // Cards: the radio mark on the left.
        Icon {
            id: radio
            visible: row.kind === "card"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.checked ? "radio_button_checked" : "radio_button_unchecked"
            size: 28
            color: row.checked ? AppTheme.accent : AppTheme.textMuted
        }
        // Tiles: the icon on the left, the chevron on the right.
        Icon {
            id: tileIcon
            visible: row.kind === "tile"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            size: 30
            color: row.focused ? AppTheme.white : AppTheme.accent
        }

        Column {
            visible: !row.isButton
            anchors.left: parent.left
            anchors.leftMargin: row.kind === "card" || row.kind === "tile" ? 60 : 18
            anchors.right: trailing.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                width: parent.width
                text: row.title
                elide: Text.ElideRight
                font.pixelSize: 22
                font.weight: row.focused || (row.kind === "card" && row.checked) ? Font.Bold : Font.Normal
            }
            Label {
                visible: row.subtitle !== ""
                width: parent.width
                text: row.subtitle
                elide: Text.ElideRight
                font.pixelSize: 17
                color: AppTheme.textMuted
            }
        }

        Item {
            id: trailing
            visible: !row.isButton
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: row.kind === "option" ? pill.width : row.kind === "switch" ? 56
                   : row.kind === "tile" ? 28 : row.kind === "text" ? 300 : 0
            height: 40

            // Option rows: the value between two chevrons.
            Rectangle {
                id: pill
                visible: row.kind === "option"
                anchors.verticalCenter: parent.verticalCenter
                width: pillRow.implicitWidth + 20
                height: 40
                radius: 20
                color: AppTheme.glass07
                border.width: row.focused ? 2 : 0
                border.color: AppTheme.accent
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6
                    Icon { name: "chevron_left"; size: 26; color: row.focused ? AppTheme.accent : AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: row.value
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        color: row.focused ? AppTheme.accent : AppTheme.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Icon { name: "chevron_right"; size: 26; color: row.focused ? AppTheme.accent : AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            // Text rows: the text as typed, its end in view, with a caret while focused.
            Rectangle {
                visible: row.kind === "text"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 44
                radius: 10
                color: AppTheme.surface
                border.width: row.focused ? 2 : 1
                border.color: row.focused ? AppTheme.accent : AppTheme.outline
                Label {
                    id: typed
                    anchors.left: parent.left
                    anchors.right: caret.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.value
                    elide: Text.ElideLeft
                    font.pixelSize: 18
                }
                Rectangle {
                    id: caret
                    visible: row.focused
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 2
                    height: 24
                    color: AppTheme.accent
                    SequentialAnimation on opacity {
                        running: caret.visible
                        loops: Animation.Infinite
                        NumberAnimation { to: 0; duration: 500 }
                        NumberAnimation { to: 1; duration: 500 }
                    }
                }
            }
            // Switch rows: the track and its knob.
            Rectangle {
                visible: row.kind === "switch"
                anchors.verticalCenter: parent.verticalCenter
                width: 56
                height: 30
                radius: 15
                opacity: row.available ? 1 : 0.45
                color: row.checked ? AppTheme.accent : AppTheme.track
                Rectangle {
                    width: 24; height: 24; radius: 12
                    anchors.verticalCenter: parent.verticalCenter
                    x: row.checked ? parent.width - width - 3 : 3
                    color: AppTheme.white
                }
            }
            // Tiles: the chevron.
            Icon {
                visible: row.kind === "tile"
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 28
                color: AppTheme.textMuted
            }
        }

        TapHandler { onTapped: root.dialog.tap(row.index) }
    }
}
