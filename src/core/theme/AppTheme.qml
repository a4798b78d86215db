pragma Singleton
import QtQuick
import Lumora

// The dark theme: colours, text styles and the rs()/rt() scaling of design-canvas sizes. The
// shell keeps windowWidth/windowHeight current; bindings that call rs()/rt() follow resizes.
QtObject {
    property real windowWidth: 1920
    property real windowHeight: 1080
    readonly property real sizeScale: Scaling.sizeScale(windowWidth, windowHeight)
    readonly property real fontScale: Scaling.fontScale(windowWidth, windowHeight)
    function rs(x) { return x * sizeScale }
    function rt(x) { return x * fontScale }

    readonly property color accent: "#F5C451"
    readonly property color accentForeground: "#000000"
    readonly property color secondary: "#03DAC6"
    readonly property color errorColor: "#E53935"
    readonly property color surface: "#111319"
    readonly property color background: "#07080C"
    readonly property color surfaceForeground: "#FFFFFF"
    readonly property color text: "#F0F0F0"
    readonly property color textMuted: "#9E9E9E"
    readonly property color buttonText: "#0B0B0B"
    readonly property color focusFill: "#191B24"
    readonly property color track: "#222634"
    readonly property color imageBox: "#141620"
    readonly property color splashBackground: "#0B0B0E"

    // Surfaces from darkest to lightest. Views use these names, never colour literals.
    readonly property color black: "#000000"
    readonly property color white: "#FFFFFF"
    readonly property color rail: "#000000"            // the global sidebar
    readonly property color paneDeep: "#090A0E"        // the channel/content pane
    readonly property color pane: "#0B0C11"            // the category pane
    readonly property color cardFill: "#10131A"
    readonly property color fieldFill: "#11141B"
    readonly property color raised: "#161922"          // buttons and round controls at rest
    readonly property color raisedHigh: "#1F2330"
    readonly property color outline: "#2A2E3A"         // the thin border of cards and controls
    readonly property color outlineStrong: "#3A3F4E"
    readonly property color placeholder: "#5C6170"     // hint text in empty fields
    readonly property color success: "#66BB6A"
    readonly property color successStrong: "#2E7D32"   // the success message's fill
    readonly property color errorStrong: "#C62828"     // the error message's fill
    readonly property color scrim: "#D0000000"         // behind dialogs
    // Home's and the playlist manager's surfaces.
    readonly property color panelFill: "#0E1117"       // the continue-watching panel
    readonly property color formFill: "#0D1016"        // the playlist form
    readonly property color rowFill: "#0F1218"         // a saved playlist at rest
    readonly property color rowOpened: "#141824"       // the playlist that is open
    readonly property color rowFocus: "#1B1F2B"        // a focused playlist row or form tab
    readonly property color pillFill: "#12151C"        // home's header pills at rest
    readonly property color cardFocus: "#1A1E2A"       // a focused home tile or quick card
    readonly property color outlineSoft: "#232734"
    readonly property color iconFaint: "#4A4F5E"       // the empty state's icon
    readonly property color textSoft: "#BDBDBD"        // a playlist's expiry date
    readonly property color infoStrong: "#263043"      // the info message's fill
    readonly property color messageDetail: "#D0D4DC"   // a message's second line
    readonly property color activeChipFill: Qt.rgba(0.3, 0.75, 0.4, 0.2)
    readonly property color scrimLight: "#B0000000"
    // White glass over dark surfaces (focused rows, pills) and the accent's tints.
    readonly property color glass05: Qt.rgba(1, 1, 1, 0.05)
    readonly property color glass07: Qt.rgba(1, 1, 1, 0.07)
    readonly property color glass10: Qt.rgba(1, 1, 1, 0.10)
    readonly property color glass14: Qt.rgba(1, 1, 1, 0.14)
    readonly property color glass22: Qt.rgba(1, 1, 1, 0.22)
    readonly property color textDim: Qt.rgba(1, 1, 1, 0.6)
    readonly property color iconDim: Qt.rgba(1, 1, 1, 0.7)
    readonly property color accentTint10: withAlpha(accent, 0.10)
    readonly property color accentTint15: withAlpha(accent, 0.15)
    readonly property color accentTint22: withAlpha(accent, 0.22)
    readonly property color accentTint30: withAlpha(accent, 0.30)
    readonly property color accentTint45: withAlpha(accent, 0.45)
    // Any token at another opacity: AppTheme.withAlpha(AppTheme.accent, 0.2).
    function withAlpha(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }

    readonly property string fontFamily: "Roboto"
    readonly property string iconFamily: "Material Icons"

    // Text styles: pixel size on the design canvas and weight.
    readonly property QtObject displayLarge: QtObject { readonly property int size: 57; readonly property int weight: Font.Bold }
    readonly property QtObject displayMedium: QtObject { readonly property int size: 45; readonly property int weight: Font.Bold }
    readonly property QtObject displaySmall: QtObject { readonly property int size: 36; readonly property int weight: Font.Bold }
    readonly property QtObject headlineLarge: QtObject { readonly property int size: 32; readonly property int weight: Font.DemiBold }
    readonly property QtObject headlineMedium: QtObject { readonly property int size: 28; readonly property int weight: Font.DemiBold }
    readonly property QtObject headlineSmall: QtObject { readonly property int size: 24; readonly property int weight: Font.DemiBold }
    readonly property QtObject titleLarge: QtObject { readonly property int size: 22; readonly property int weight: Font.Medium }
    readonly property QtObject titleMedium: QtObject { readonly property int size: 16; readonly property int weight: Font.Medium }
    readonly property QtObject titleSmall: QtObject { readonly property int size: 14; readonly property int weight: Font.Medium }
    readonly property QtObject bodyLarge: QtObject { readonly property int size: 16; readonly property int weight: Font.Normal }
    readonly property QtObject bodyMedium: QtObject { readonly property int size: 14; readonly property int weight: Font.Normal }
    readonly property QtObject bodySmall: QtObject { readonly property int size: 12; readonly property int weight: Font.Normal }

    // The elevated button and the app bar.
    readonly property real buttonPaddingH: 24
    readonly property real buttonPaddingV: 12
    readonly property real buttonRadius: 8
    readonly property int appBarTitleSize: 20
    readonly property color appBarForeground: "#F0F0F0"

    // Card corner radius used by images and cards.
    readonly property real cardRadius: AppRadius.borderM
    readonly property int themeAnimationMs: 200

    // Live TV
    readonly property color liveDrawerFill: Qt.rgba(0.04, 0.04, 0.06, 0.94) // the quick channel drawer
}
