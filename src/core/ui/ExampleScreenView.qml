import QtQuick
import Lumora

// The view of ExampleScreen: it binds to the screen's focus and data and calls its actions on
// taps. It decides nothing: no key handling, no data access.
Rectangle {
    id: view
    required property ExampleScreen screen
    color: AppTheme.background

    Column {
        anchors.fill: parent
        anchors.margins: AppTheme.rs(48)
        spacing: AppTheme.rs(24)

        // The one place Qt's own focus matters: the field has keyboard focus while the screen's
        // focus is on it, so the keys the screen leaves alone are typed into it.
        Rectangle {
            width: AppTheme.rs(640)
            height: AppTheme.rs(64)
            radius: AppTheme.rs(AppRadius.borderM)
            color: AppTheme.surface
            border.width: AppTheme.rs(2)
            border.color: view.screen.focusArea === "search" ? AppTheme.accent : "transparent"
            TextInput {
                id: field
                anchors.fill: parent
                anchors.margins: AppTheme.rs(16)
                verticalAlignment: TextInput.AlignVCenter
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.rt(AppTheme.titleLarge.size)
                text: view.screen.searchText
                focus: view.screen.focusArea === "search"
                onTextEdited: view.screen.setSearchText(text)
            }
        }

        Row {
            spacing: AppTheme.rs(32)
            ListView {
                id: list
                width: AppTheme.rs(640)
                height: AppTheme.rs(480)
                clip: true
                model: view.screen.items
                currentIndex: view.screen.focusArea === "list" ? view.screen.focusIndex : -1
                highlightMoveDuration: 150
                delegate: FocusableButton {
                    id: row
                    required property int index
                    required property string name
                    width: ListView.view.width
                    focused: view.screen.focusArea === "list" && view.screen.focusIndex === index
                    onPressed: view.screen.openRow(index)
                    TvMarqueeText {
                        width: parent.width
                        text: name
                        isActive: row.focused
                        font.pixelSize: AppTheme.rt(AppTheme.titleMedium.size)
                    }
                }
            }
            FocusableButton {
                focused: view.screen.focusArea === "button"
                onPressed: view.screen.runAction()
                Text {
                    text: view.screen.status === "" ? "Run" : view.screen.status
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.rt(AppTheme.titleLarge.size)
                }
            }
        }
    }
}
