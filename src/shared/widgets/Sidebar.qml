import QtQuick
import Lumora

// The global sidebar of the browsing screens (Live TV, Movies, Series, Catch-up): a black,
// icon-only rail. From the top: a round back button; after a flexible gap Live TV, Movies and
// Series; after another gap Settings. Entry numbers follow GlobalSidebar::Entry (0 back ..
// 4 settings). The screen's own section is marked with an accent bar and icon (`current`);
// `focusedEntry` is the entry the screen's focus is on (-1 when the focus is elsewhere). Its
// sizes grow with `factor` (the canvas's legibility) so it stays usable in a small window.
Rectangle {
    id: sidebar
    property int current: -1
    property int focusedEntry: -1
    property real factor: 1
    // A tap on an entry; the view hands it to the screen, which runs what select would.
    signal entryTapped(int entry)

    readonly property real iconSize: 28 * factor
    // Above the screen's content so the focused entry's name can reach over it.
    z: 5
    width: Math.max(68, Math.min(136, 68 * factor))
    color: AppTheme.rail

    Column {
        anchors.fill: parent
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        Entry { entry: 0; icon: "arrow_back"; label: "Back"; round: true }
        Item { width: 1; height: (sidebar.height - 48 - 5 * sidebar.width) / 2 }
        Entry { entry: 1; icon: "live_tv"; label: "Live TV" }
        Entry { entry: 2; icon: "movie"; label: "Movies" }
        Entry { entry: 3; icon: "video_library"; label: "Series" }
        Item { width: 1; height: (sidebar.height - 48 - 5 * sidebar.width) / 2 }
        Entry { entry: 4; icon: "settings"; label: "Settings" }
    }

    component Entry: Item {
        id: entryItem
        property int entry
        property string icon
        property string label
        property bool round: false
        readonly property bool current: sidebar.current === entry
        readonly property bool focused: sidebar.focusedEntry === entry
        width: sidebar.width
        height: sidebar.width
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.74
            height: width
            radius: entryItem.round ? width / 2 : 12
            color: entryItem.focused ? AppTheme.glass14 : entryItem.round ? AppTheme.withAlpha(AppTheme.white, 0.06) : "transparent"
            border.width: entryItem.focused ? 2 : 0
            border.color: AppTheme.accent
            Icon {
                anchors.centerIn: parent
                name: entryItem.icon
                size: sidebar.iconSize
                color: entryItem.current || entryItem.focused ? AppTheme.accent : AppTheme.iconDim
            }
        }
        Rectangle {
            visible: entryItem.current
            width: 4; height: parent.height * 0.5; radius: 2
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            color: AppTheme.accent
        }
        // An icon alone says little from a sofa: the focused entry names itself beside the rail,
        // over whatever the screen draws there.
        Rectangle {
            visible: entryItem.focused && entryItem.label !== ""
            z: 10
            x: parent.width - 4 * sidebar.factor
            anchors.verticalCenter: parent.verticalCenter
            width: railLabel.implicitWidth + 28 * sidebar.factor
            height: railLabel.implicitHeight + 14 * sidebar.factor
            radius: height / 2
            color: AppTheme.accent
            Label {
                id: railLabel
                anchors.centerIn: parent
                text: entryItem.label
                color: AppTheme.accentForeground
                font.pixelSize: 20 * sidebar.factor
                font.weight: Font.DemiBold
            }
        }
        TapHandler { onTapped: sidebar.entryTapped(entryItem.entry) }
    }
}
