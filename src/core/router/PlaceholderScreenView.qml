import QtQuick
import Lumora

// A route whose screen is still to come: its path, and Back to leave.
Rectangle {
    id: view
    required property PlaceholderScreen screen
    color: AppTheme.background

    Column {
        anchors.centerIn: parent
        spacing: AppTheme.rs(20)
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            size: AppTheme.rs(88)
            color: AppTheme.accent
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.screen.path
            color: AppTheme.text
            font.pixelSize: AppTheme.rt(AppTheme.displaySmall.size)
            font.weight: AppTheme.displaySmall.weight
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "This screen is not available yet. Press Back to return."
            color: AppTheme.textMuted
            font.pixelSize: AppTheme.rt(AppTheme.bodyLarge.size)
        }
    }
}
