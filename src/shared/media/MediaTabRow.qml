import QtQuick
import Lumora

// The tab row: "All (n)", "Movies (n)", "Series (n)", "Live TV (n)". The selected tab is filled
// with the accent, the focused one has a white border.
Row {
    id: row
    property MediaBrowser browser
    // The focused tab, -1 when the focus is elsewhere.
    property int focusedIndex: -1
    signal tabTapped(int index)

    spacing: AppTheme.rs(12)

    Repeater {
        model: row.browser.tabLabels
        delegate: Rectangle {
            id: tab
            required property int index
            required property string modelData
            readonly property bool selected: row.browser.selectedTabIndex === index
            readonly property bool focused: row.focusedIndex === index
            width: label.implicitWidth + AppTheme.rs(36)
            height: AppTheme.rs(46)
            radius: height / 2
            color: selected ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.06)
            border.width: focused ? AppTheme.rs(3) : 0
            border.color: AppTheme.white
            scale: focused ? 1.05 : 1.0
            Behavior on scale { NumberAnimation { duration: 150 } }
            Label {
                id: label
                anchors.centerIn: parent
                text: tab.modelData
                color: tab.selected ? AppTheme.accentForeground : AppTheme.text
                font.pixelSize: AppTheme.rt(17)
                font.weight: Font.DemiBold
            }
            TapHandler { onTapped: row.tabTapped(tab.index) }
        }
    }
}
