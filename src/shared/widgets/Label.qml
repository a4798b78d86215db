import QtQuick
import Lumora

// Body text on a dark surface: the app's font and text colour at 24 design pixels. Set
// font.pixelSize / font.weight / color for other styles (AppTheme's text styles give the sizes).
// Always plain text: names, titles and descriptions come from providers and guides, and markup in
// them must show as the characters it is, never fetch an image or draw a link.
// The one raw Text of the views: every other text (Icon's glyphs too) is a Label.
Text {
    textFormat: Text.PlainText
    color: AppTheme.text
    font.family: AppTheme.fontFamily
    font.pixelSize: 24
}
