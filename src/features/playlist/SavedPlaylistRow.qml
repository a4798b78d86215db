import QtQuick
import Lumora

// One saved playlist of the manager: its icon, name, chips and type line, and the open, edit and
// delete buttons (under the name when the row is narrow). It draws the focus and reports taps.
// Its buttons are the kit's own, which never scroll: the view brings the whole row into view.
Rectangle {
    id: rowItem
    required property int index
    required property string displayName
    required property string displayType
    required property bool isXtream
    required property bool opened
    required property bool checking
    required property string chipText
    required property string chipKind
    // The screen's focus, and the view's fixed texts.
    property string focusArea
    property int focusIndex: -1
    property var texts
    signal openTapped()
    signal editTapped()
    signal deleteTapped()
    readonly property bool rowFocused: (focusArea === "open" || focusArea === "edit"
                                        || focusArea === "delete") && focusIndex === index
    // A narrow row puts its buttons under the name so the name keeps its room.
    readonly property bool narrow: width < 640
    height: narrow ? rowText.implicitHeight + buttons.height + 60 : 132
    radius: 18
    color: rowFocused ? AppTheme.rowFocus : (opened ? AppTheme.rowOpened : AppTheme.rowFill)
    border.width: rowFocused ? 3 : 1
    border.color: rowFocused ? (rowItem.focusArea === "delete" ? AppTheme.errorColor : AppTheme.accent)
                             : (opened ? AppTheme.accentTint45 : AppTheme.outlineSoft)
    TapHandler { onTapped: rowItem.openTapped() }
    Icon {
        id: rowIcon
        x: 24
        y: rowItem.narrow ? 24 : (rowItem.height - height) / 2
        visible: !rowItem.checking
        name: rowItem.isXtream ? "videocam" : "link"
        size: 44
        color: AppTheme.accent
    }
    Spinner {
        anchors.centerIn: rowIcon
        visible: rowItem.checking
        size: 40
    }
    Column {
        id: rowText
        anchors.left: rowIcon.right
        anchors.leftMargin: 20
        anchors.right: rowItem.narrow ? parent.right : buttons.left
        anchors.rightMargin: 16
        y: rowItem.narrow ? 20 : (rowItem.height - implicitHeight) / 2
        spacing: 8
        Label {
            width: parent.width
            text: rowItem.displayName
            elide: Text.ElideRight
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Flow {
            width: parent.width
            spacing: 10
            Rectangle {
                visible: rowItem.opened
                height: 32; radius: 8
                width: activeChip.implicitWidth + 20
                color: AppTheme.activeChipFill
                Label { id: activeChip; anchors.centerIn: parent; text: "✓ " + rowItem.texts.active; color: AppTheme.success; font.pixelSize: 18; font.weight: Font.Bold }
            }
            Rectangle {
                id: chip
                visible: rowItem.chipText !== ""
                height: 32; radius: 8
                width: Math.min(chipRow.implicitWidth + 20, rowText.width)
                readonly property color tone: rowItem.chipKind === "expired" ? AppTheme.errorColor
                    : (rowItem.chipKind === "unlimited" ? AppTheme.success : AppTheme.accent)
                color: AppTheme.withAlpha(tone, 0.18)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    Icon {
                        objectName: "chipIcon"
                        name: rowItem.chipKind === "expired" ? "warning"
                            : (rowItem.chipKind === "unlimited" ? "all_inclusive" : "schedule")
                        size: 20
                        color: chip.tone
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        id: statusChip
                        width: Math.min(implicitWidth, rowText.width - 46)
                        elide: Text.ElideRight
                        text: rowItem.chipText; color: chip.tone; font.pixelSize: 18; font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
        Label {
            width: parent.width
            elide: Text.ElideRight
            text: rowItem.checking ? rowItem.texts.checking
                : rowItem.displayType + " • " + (rowItem.opened ? rowItem.texts.activeLine : rowItem.texts.savedLine)
            color: AppTheme.textMuted
            font.pixelSize: 20
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: rowItem.narrow ? rowItem.height - height - 20 : (rowItem.height - height) / 2
        spacing: 12
        Button { icon: "play_arrow"; focused: rowItem.focusArea === "open" && rowItem.focusIndex === rowItem.index; onTapped: rowItem.openTapped() }
        Button { icon: "edit"; focused: rowItem.focusArea === "edit" && rowItem.focusIndex === rowItem.index; onTapped: rowItem.editTapped() }
        Button { icon: "delete"; tint: AppTheme.errorColor; focused: rowItem.focusArea === "delete" && rowItem.focusIndex === rowItem.index; onTapped: rowItem.deleteTapped() }
    }
}
