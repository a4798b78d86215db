import QtQuick
import Lumora

// The page for a path no route matches, with its one way out.
Rectangle {
    id: view
    required property ErrorScreen screen
    color: AppTheme.background

    Column {
        anchors.centerIn: parent
        spacing: AppTheme.rs(24)
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: AppTheme.rs(88)
            color: AppTheme.errorColor
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Page not found"
            color: AppTheme.text
            font.pixelSize: AppTheme.rt(AppTheme.headlineLarge.size)
            font.weight: AppTheme.headlineLarge.weight
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.screen.message
            color: AppTheme.textMuted
            font.pixelSize: AppTheme.rt(AppTheme.bodyLarge.size)
        }
        FocusableButton {
            anchors.horizontalCenter: parent.horizontalCenter
            focused: view.screen.focusArea === "home"
            onPressed: view.screen.goHome()
            Row {
                spacing: AppTheme.rs(10)
                Icon { name: "home"; color: AppTheme.accent; size: AppTheme.rs(28) }
                Label {
                    text: "Home"
                    color: AppTheme.text
                    font.pixelSize: AppTheme.rt(AppTheme.titleLarge.size)
                    font.weight: AppTheme.titleLarge.weight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
