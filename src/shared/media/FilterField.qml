import QtQuick
import Lumora

// A one-line text field that mirrors a screen's TextFieldModel both ways: what the user types or
// selects goes to the model, and the model's text and caret come back. It takes keyboard focus
// only while the screen's focus is on it.
Rectangle {
    id: box
    property TextFieldModel model
    property bool focused: false
    property string hint
    property string icon: "search"
    property real textSize: AppTheme.rt(18)
    // Extra room on the right for buttons the caller lays over the field.
    property real rightInset: AppTheme.rs(12)
    signal tapped()

    height: AppTheme.rs(52)
    radius: AppTheme.rs(AppRadius.borderL)
    color: focused ? AppTheme.raisedHigh : AppTheme.withAlpha(AppTheme.white, 0.06)
    border.width: focused ? AppTheme.rs(2) : AppTheme.rs(1)
    border.color: focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.1)

    Icon {
        id: leading
        x: AppTheme.rs(14)
        anchors.verticalCenter: parent.verticalCenter
        name: box.icon
        size: AppTheme.rs(24)
        color: box.focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.6)
    }
    TextInput {
        id: input
        anchors.left: leading.right
        anchors.leftMargin: AppTheme.rs(10)
        anchors.right: parent.right
        anchors.rightMargin: box.rightInset
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        color: AppTheme.white
        selectionColor: AppTheme.accent
        selectedTextColor: AppTheme.accentForeground
        font.family: AppTheme.fontFamily
        font.pixelSize: box.textSize
        focus: box.focused
        Component.onCompleted: if (box.model) text = box.model.text
        onTextEdited: box.model.setText(text, cursorPosition)
        onCursorPositionChanged: if (box.model) box.model.setSelection(cursorPosition, selectionStart, selectionEnd)
        onSelectionStartChanged: if (box.model) box.model.setSelection(cursorPosition, selectionStart, selectionEnd)
        onSelectionEndChanged: if (box.model) box.model.setSelection(cursorPosition, selectionStart, selectionEnd)
        Label {
            visible: input.text === ""
            anchors.verticalCenter: parent.verticalCenter
            text: box.hint
            color: AppTheme.withAlpha(AppTheme.white, 0.4)
            font: input.font
        }
    }
    Connections {
        target: box.model
        function onTextChanged() {
            if (input.text !== box.model.text)
                input.text = box.model.text
        }
        function onCursorPositionChanged() {
            if (input.cursorPosition !== box.model.cursorPosition)
                input.cursorPosition = box.model.cursorPosition
        }
    }
    TapHandler { onTapped: box.tapped() }
}
