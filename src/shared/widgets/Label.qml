import QtQuick
import Lumora

// Body text on a dark surface: the app's font and text colour at 24 design pixels. Set
// font.pixelSize / font.weight / color for other styles (AppTheme's text styles give the sizes).
Text {
    color: AppTheme.text
    font.family: AppTheme.fontFamily
    font.pixelSize: 24
}
