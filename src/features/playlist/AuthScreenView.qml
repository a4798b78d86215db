import QtQuick
import Lumora

// The playlist manager: header, web card and saved playlists on the left, the add form on the
// right (or, in a narrow portrait window, the form above the list). While an import runs it is
// only the download view. Everything it shows and every key comes from AuthScreen.
Rectangle {
    id: view
    required property AuthScreen screen
    color: AppTheme.background

    readonly property var texts: ({
        title: "PLAYLIST MANAGER",
        subtitle: "Add, organize, or sync playlists from the web portal",
        syncWeb: "Sync Web",
        syncing: "Syncing...",
        yourPlaylists: "Your Playlists",
        configured: " configured",
        empty: "No saved playlists yet.",
        active: "ACTIVE",
        activeLine: "Active",
        savedLine: "Saved",
        checking: "Checking...",
        xtreamTab: "Xtream Codes API",
        m3uTab: "M3U Playlist URL",
        clear: "Clear Fields",
        save: "Save Playlist"
    })
    // Label, hint, icon and whether the text is hidden, per field (in AuthScreen's order).
    readonly property var fieldInfo: [
        ["Playlist Name", "e.g. My Xtream Server", "label", false],
        ["Server URL", "http://provider.example.com:8080", "dns", false],
        ["Username", "Username", "person", false],
        ["Password", "Password", "lock", true],
        ["Custom EPG XMLTV URL (Optional)", "http://provider.example.com/epg.xml.gz", "event_note", false],
        ["Playlist Name", "e.g. My M3U Playlist", "label", false],
        ["M3U URL", "http://provider.example.com/playlist.m3u", "link", false],
        ["Custom EPG XMLTV URL (Optional)", "http://provider.example.com/epg.xml.gz", "event_note", false]
    ]
    readonly property string area: screen.focusArea
    readonly property int index: screen.focusIndex
    readonly property string pageText: screen.playlistPage === "" ? "..." : screen.playlistPage

    // The shared button, scrolling itself into its column's view when it takes focus.
    component RevealButton: Button {
        id: revealing
        onFocusedChanged: if (focused) view.reveal(revealing, false)
    }

    component Field: Column {
        id: field
        required property int fieldIndex
        readonly property bool focused: view.area === "field" && view.index === fieldIndex
        onFocusedChanged: if (focused) view.reveal(field, true)
        spacing: 8
        Label {
            text: view.fieldInfo[field.fieldIndex][0]
            font.pixelSize: 22
            color: field.focused ? AppTheme.accent : AppTheme.textMuted
        }
        Rectangle {
            width: field.width
            height: 68
            radius: 12
            color: AppTheme.fieldFill
            border.width: field.focused ? 3 : 1
            border.color: field.focused ? AppTheme.accent : AppTheme.outline
            Icon {
                id: fieldIcon
                anchors.left: parent.left
                anchors.leftMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                name: view.fieldInfo[field.fieldIndex][2]
                size: 28
                color: field.focused ? AppTheme.accent : AppTheme.textMuted
            }
            TextInput {
                id: input
                anchors.left: fieldIcon.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: 24
                echoMode: view.fieldInfo[field.fieldIndex][3] ? TextInput.Password : TextInput.Normal
                text: view.screen.fields[field.fieldIndex]
                focus: field.focused
                onTextEdited: view.screen.setFieldText(field.fieldIndex, text)
                Label {
                    visible: input.text === ""
                    text: view.fieldInfo[field.fieldIndex][1]
                    color: AppTheme.placeholder
                    anchors.verticalCenter: parent.verticalCenter
                }
                TapHandler { onTapped: view.screen.focusField(field.fieldIndex) }
            }
        }
        Label {
            visible: view.screen.fieldErrors[field.fieldIndex] !== ""
            text: view.screen.fieldErrors[field.fieldIndex]
            color: AppTheme.errorColor
            font.pixelSize: 20
        }
    }

    // The screen decides the layout from the view's size (see AuthScreen::setViewSize).
    readonly property string layoutMode: screen.layoutMode
    readonly property bool wide: layoutMode === "wide"
    readonly property bool single: layoutMode === "single"
    readonly property real margin: wide ? 48 : 28
    readonly property real gap: wide ? 48 : 28
    // A loader sizes the view before it hands it its screen: until then there is no one to tell.
    function tellScreen() {
        if (screen)
            screen.setViewSize(width, height, Qt.inputMethod.visible)
    }
    onWidthChanged: tellScreen()
    onHeightChanged: tellScreen()
    Connections {
        target: Qt.inputMethod
        function onVisibleChanged() { view.tellScreen() }
    }
    Component.onCompleted: tellScreen()
    Binding {
        target: view.screen
        property: "credentialsStacked"
        // Narrower than 400 window pixels the user name and password no longer fit side by side.
        value: !view.wide && formBlock.width * canvas.canvasScale < 400
    }

    // Brings what just took focus into its column's view; a form field settles 10 % from the top
    // after the keyboard had a moment to appear, anything else scrolls only as far as needed.
    function reveal(item, isField) {
        let block = item
        while (block && block !== formBlock && block !== listBlock) {
            block = block.parent
        }
        if (!block) {
            return // the header and the dialogs never scroll
        }
        revealTimer.item = item
        revealTimer.flick = single ? singleFlick : (block === formBlock ? rightFlick : leftFlick)
        revealTimer.isField = isField
        revealTimer.interval = isField ? 60 : 1
        revealTimer.restart()
    }
    Timer {
        id: revealTimer
        property Item item
        property Flickable flick
        property bool isField
        onTriggered: {
            if (!item || !flick || flick.contentHeight <= flick.height) {
                return
            }
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            const maxY = flick.contentHeight - flick.height
            let target = flick.contentY
            if (isField) {
                target = top - flick.height * 0.1
            } else if (top < flick.contentY) {
                target = top - 16
            } else if (top + item.height > flick.contentY + flick.height) {
                target = top + item.height - flick.height + 16
            }
            scrollAnim.target = flick
            scrollAnim.to = Math.max(0, Math.min(maxY, target))
            scrollAnim.restart()
        }
    }
    NumberAnimation {
        id: scrollAnim
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
    }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent
        visible: !view.screen.importing
        // The narrow layouts are drawn on a narrower canvas as wide as the window.
        designWidth: view.wide ? 1920 : (view.single ? 800 : 1240)
        fitWidth: !view.wide

        // Header bar
        Item {
            id: header
            x: view.margin; y: view.wide ? 32 : 20
            width: canvas.canvasWidth - 2 * view.margin
            height: Math.max(96, titleColumn.implicitHeight)
            Rectangle {
                id: backButton
                width: 72; height: 72; radius: 36
                anchors.verticalCenter: parent.verticalCenter
                color: view.area === "back" ? AppTheme.accent : AppTheme.raised
                border.width: 2
                border.color: view.area === "back" ? AppTheme.white : AppTheme.outline
                Icon {
                    anchors.centerIn: parent
                    name: "arrow_back"
                    size: 36
                    color: view.area === "back" ? AppTheme.accentForeground : AppTheme.text
                }
                TapHandler { onTapped: view.screen.goBack() }
            }
            Column {
                id: titleColumn
                anchors.left: backButton.right
                anchors.leftMargin: view.wide ? 28 : 20
                anchors.right: syncBox.left
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    text: view.texts.title; font.pixelSize: view.single ? 32 : 40; font.weight: Font.Bold; font.letterSpacing: 2
                }
                Label {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: view.texts.subtitle; color: AppTheme.textMuted; font.pixelSize: 22
                }
            }
            Rectangle {
                id: syncBox
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: headerRow.implicitWidth + 32
                height: 84
                radius: 16
                color: AppTheme.cardFill
                border.color: AppTheme.outline
                Row {
                    id: headerRow
                    anchors.centerIn: parent
                    spacing: 16
                    Icon { visible: view.wide; name: "public"; size: 28; color: AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                    Label { visible: view.wide; text: view.pageText; color: AppTheme.textMuted; font.pixelSize: 22; anchors.verticalCenter: parent.verticalCenter }
                    RevealButton {
                        icon: "sync"
                        busy: view.screen.syncing
                        label: view.texts.syncWeb
                        focused: view.area === "headerSync"
                    onTapped: view.screen.manualSync()
                    }
                }
            }
        }

        readonly property real bodyTop: header.y + header.height + (view.wide ? 32 : 24)
        readonly property real bodyHeight: canvasHeight - bodyTop - (view.wide ? 30 : 0)
        readonly property real columnsWidth: canvasWidth - 2 * view.margin - view.gap

        Flickable {
            id: leftFlick
            visible: !view.single
            x: view.margin; y: canvas.bodyTop
            width: canvas.columnsWidth * (view.wide ? 0.44 : 0.45)
            height: canvas.bodyHeight
            contentHeight: listBlock.height + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
        }
        Flickable {
            id: rightFlick
            visible: !view.single
            x: leftFlick.x + leftFlick.width + view.gap; y: canvas.bodyTop
            width: canvas.columnsWidth - leftFlick.width
            height: canvas.bodyHeight
            contentHeight: formBlock.height + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
        }
        Flickable {
            id: singleFlick
            visible: view.single
            x: view.margin; y: canvas.bodyTop
            width: canvas.canvasWidth - 2 * view.margin
            height: canvas.bodyHeight
            contentHeight: formBlock.height + view.gap + listBlock.height + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
        }

        // The web management card and the saved playlists
        Column {
            id: listBlock
            parent: view.single ? singleFlick.contentItem : leftFlick.contentItem
            y: view.single ? formBlock.height + view.gap : 0
            width: view.single ? singleFlick.width : leftFlick.width
            spacing: 28
            Rectangle {
                width: parent.width
                height: cardColumn.implicitHeight + 56
                radius: 20
                color: AppTheme.cardFill
                border.color: AppTheme.outline
                Column {
                    id: cardColumn
                    anchors.left: parent.left
                    anchors.leftMargin: 28
                    anchors.right: cardSync.visible ? cardSync.left : parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    Label { width: parent.width; elide: Text.ElideRight; text: view.pageText; color: AppTheme.accent; font.weight: Font.DemiBold }
                    Label { visible: view.wide; text: "MAC: " + view.screen.pairingId; font.pixelSize: 26 }
                    Row {
                        visible: !view.wide
                        spacing: 10
                        Label { text: "MAC:"; font.pixelSize: 26 }
                        // Selectable so it can be copied into the web panel on a touch device.
                        TextEdit {
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            text: view.screen.pairingId
                            color: AppTheme.text
                            selectionColor: AppTheme.accent
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 26
                        }
                    }
                    Label { text: "PIN: " + view.screen.pin; font.pixelSize: 26 }
                }
                RevealButton {
                    id: cardSync
                    visible: view.wide
                    anchors.right: parent.right
                    anchors.rightMargin: 28
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "sync"
                    busy: view.screen.syncing
                    label: view.screen.syncing ? view.texts.syncing : view.texts.syncWeb
                    focused: view.area === "cardSync"
                    onTapped: view.screen.manualSync()
                }
            }
            Row {
                spacing: 16
                Label { text: view.texts.yourPlaylists; font.pixelSize: 32; font.weight: Font.Bold }
                Label {
                    text: view.screen.playlists.count + view.texts.configured
                    color: AppTheme.textMuted
                    anchors.bottom: parent.bottom
                }
            }
            Spinner {
                visible: view.screen.loading && view.screen.playlists.count === 0
                size: 56
            }
            Column {
                visible: !view.screen.loading && view.screen.playlists.count === 0
                width: parent.width
                spacing: 12
                Label { text: view.texts.empty; font.pixelSize: 28 }
                Label {
                    width: parent.width
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    text: "Use " + view.pageText + " or the form on the right."
                    color: AppTheme.textMuted
                }
            }
            Repeater {
                model: view.screen.playlists
                delegate: SavedPlaylistRow {
                    id: rowItem
                    focusArea: view.area
                    focusIndex: view.index
                    texts: view.texts
                    onOpenTapped: view.screen.openPlaylist(rowItem.index)
                    onEditTapped: view.screen.editPlaylist(rowItem.index)
                    onDeleteTapped: view.screen.askDeletePlaylist(rowItem.index)
                    onRowFocusedChanged: if (rowFocused) view.reveal(rowItem, false)
                    width: listBlock.width
                }
            }
        }

        // The form
        Rectangle {
            id: formBlock
            parent: view.single ? singleFlick.contentItem : rightFlick.contentItem
            width: view.single ? singleFlick.width : rightFlick.width
            height: form.implicitHeight + 2 * form.anchors.margins
            radius: 24
            color: AppTheme.formFill
            border.color: AppTheme.outlineSoft
            Column {
                id: form
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: view.wide ? 40 : 24
                spacing: 26
                Row {
                    id: tabs
                    width: parent.width
                    spacing: view.wide ? 40 : 16
                    Repeater {
                        model: [[view.texts.xtreamTab, "person"], [view.texts.m3uTab, "link"]]
                        delegate: Item {
                            id: tab
                            required property int index
                            required property var modelData
                            readonly property bool current: view.screen.formTab === index
                            readonly property bool focused: view.area === "tab" && view.index === index
                            onFocusedChanged: if (focused) view.reveal(tab, false)
                            width: view.wide ? tabRow.implicitWidth + 24 : (tabs.width - tabs.spacing) / 2
                            height: 64
                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                color: tab.focused ? AppTheme.rowFocus : "transparent"
                                border.width: tab.focused ? 2 : 0
                                border.color: AppTheme.accent
                            }
                            Row {
                                id: tabRow
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, tab.width - 16)
                                spacing: 10
                                Icon { id: tabIcon; name: tab.modelData[1]; size: 28; color: tab.current ? AppTheme.accent : AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                                Label {
                                    width: Math.min(implicitWidth, tab.width - 16 - tabIcon.width - 10)
                                    elide: Text.ElideRight
                                    text: tab.modelData[0]; font.weight: Font.DemiBold; color: tab.current ? AppTheme.accent : AppTheme.textMuted; anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                height: 4
                                width: tab.current ? parent.width : 0
                                color: AppTheme.accent
                                Behavior on width { NumberAnimation { duration: 200 } }
                            }
                            TapHandler { onTapped: view.screen.selectTab(tab.index) }
                        }
                    }
                }
                Column {
                    visible: view.screen.formTab === 0
                    width: parent.width
                    spacing: 22
                    Field { fieldIndex: 0; width: parent.width }
                    Field { fieldIndex: 1; width: parent.width }
                    Grid {
                        columns: view.screen.credentialsStacked ? 1 : 2
                        spacing: 22
                        width: parent.width
                        Field { fieldIndex: 2; width: view.screen.credentialsStacked ? form.width : (form.width - 22) / 2 }
                        Field { fieldIndex: 3; width: view.screen.credentialsStacked ? form.width : (form.width - 22) / 2 }
                    }
                    Field { fieldIndex: 4; width: parent.width }
                }
                Column {
                    visible: view.screen.formTab === 1
                    width: parent.width
                    spacing: 22
                    Field { fieldIndex: 5; width: parent.width }
                    Field { fieldIndex: 6; width: parent.width }
                    Field { fieldIndex: 7; width: parent.width }
                }
                Label {
                    visible: view.screen.editingNotice !== ""
                    width: parent.width
                    elide: Text.ElideRight
                    text: view.screen.editingNotice
                    color: AppTheme.accent
                    font.pixelSize: 22
                }
                Flow {
                    width: parent.width
                    spacing: 22
                    RevealButton { icon: "delete_sweep"; label: view.texts.clear; tint: AppTheme.textMuted; focused: view.area === "clear"; onTapped: view.screen.clearFields() }
                    RevealButton { icon: "check"; label: view.texts.save; primary: true; focused: view.area === "save"; onTapped: view.screen.savePlaylist() }
                }
            }
        }
    }

    DownloadProgressView {
        anchors.fill: parent
        visible: view.screen.importing
        progress: view.screen.progress
    }

    // Message bar
    Rectangle {
        visible: view.screen.message !== ""
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(view.width - 64, messageText.implicitWidth + 64)
        height: messageText.implicitHeight + 32
        radius: 12
        color: view.screen.messageKind === "error" ? AppTheme.errorStrong : AppTheme.successStrong
        Label {
            id: messageText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, view.width - 128)
            wrapMode: Text.WordWrap
            text: view.screen.message
            font.pixelSize: 22
        }
    }
    // The delete and account-warning dialogs are drawn by the page over this view.
}
