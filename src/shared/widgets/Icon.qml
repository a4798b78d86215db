import QtQuick
import Lumora

// A Material icon by its name ("search", "live_tv", "movie"): a Label in the icon font.
Label {
    id: icon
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
