import QtQuick
import Lumora

// The view of ExampleScreen: it binds to the screen's focus and data and calls its actions on
// taps. It decides nothing: no key handling, no data access. Everything sits on the design
// canvas in design pixels.
Rectangle {
    id: view
    required property ExampleScreen screen
    color: AppTheme.background

    ScreenCanvas {
        anchors.fill: parent

        Column {
            x: 48; y: 48
            spacing: 24

            // The one place Qt's own focus matters: the field has keyboard focus while the
            // screen's focus is on it, so the keys the screen leaves alone are typed into it. It
            // mirrors the screen's text model both ways.
            Rectangle {
                width: 640
                height: 64
                radius: 12
                color: AppTheme.surface
                border.width: 2
                border.color: view.screen.focusArea === "search" ? AppTheme.accent : "transparent"
                TextInput {
                    id: field
                    anchors.fill: parent
                    anchors.margins: 16
                    verticalAlignment: TextInput.AlignVCenter
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleLarge.size
                    text: view.screen.search.text
                    focus: view.screen.focusArea === "search"
                    onTextEdited: view.screen.search.setText(text, cursorPosition)
                    onCursorPositionChanged: view.screen.search.setSelection(cursorPosition, selectionStart, selectionEnd)
                }
            }

            Row {
                spacing: 32
                ListView {
                    id: list
                    width: 640
                    height: 480
                    clip: true
                    // Room for the focused row, which grows a little, inside the clip.
                    topMargin: 16
                    bottomMargin: 16
                    model: view.screen.items
                    currentIndex: view.screen.focusArea === "list" ? view.screen.listFocus.scrollIndex : -1
                    highlightMoveDuration: 150
                    delegate: FocusableButton {
                        id: row
                        required property int index
                        required property string name
                        x: 24
                        width: ListView.view.width - 48
                        padding: 16
                        focused: view.screen.focusArea === "list" && view.screen.focusIndex === index
                        onPressed: view.screen.openRow(index)
                        TvMarqueeText {
                            width: parent.width
                            text: row.name
                            isActive: row.focused
                            font.pixelSize: AppTheme.titleMedium.size
                        }
                    }
                }
                Button {
                    focused: view.screen.focusArea === "button"
                    label: view.screen.status === "" ? "Run" : view.screen.status
                    onTapped: view.screen.runAction()
                }
            }
        }

        // Short notices of the screen (errors of its loading included).
        Label {
            visible: view.screen.message !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: 1000
            text: view.screen.message
            color: view.screen.messageKind === "error" ? AppTheme.errorColor : AppTheme.text
        }
    }
}
