import QtQuick
import Lumora

// A Material icon by its name ("search", "live_tv", "movie"), drawn from the icon font.
Text {
    id: icon
    textFormat: Text.PlainText
    property string name
    property real size: AppTheme.rs(24)

    text: name
    font.family: AppTheme.iconFamily
    font.pixelSize: size
    color: AppTheme.text
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
