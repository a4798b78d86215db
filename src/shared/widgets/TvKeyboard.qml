import QtQuick
import Lumora

// The view of an OnScreenKeyboard: a panel across the bottom of the window, or across the top
// when the field being typed into sits where the bottom panel would be, so that field and the
// text appearing in it stay in sight. It draws the model and turns taps into tap(); the keys
// never come here (the screen gives them to the keyboard first).
Item {
    id: root
    objectName: "tvKeyboard"
    required property OnScreenKeyboard keyboard
    // The item being typed into; the panel keeps clear of it. Null: the bottom.
    property Item field: null

    // The design canvas's scale (1920 x 1080 fitted into the window), as every screen uses.
    readonly property real canvasScale: Math.min(width / 1920, height / 1080)
    readonly property real keyWidth: 124
    readonly property real keyHeight: 58
    readonly property real gap: 8
    readonly property real padding: 18
    readonly property real gridWidth: keyboard.columns * keyWidth + (keyboard.columns - 1) * gap
    readonly property real designHeight: keyboard.rows.length * keyHeight
                                         + (keyboard.rows.length - 1) * gap + 2 * padding
    property bool atTop: false

    function place() {
        if (!field || !field.visible) {
            atTop = false
            return
        }
        // The field's frame and the label under it reach a little past the text itself.
        const margin = 28 * canvasScale
        const bottom = field.mapToItem(root, 0, field.height).y + margin
        // Only the bottom panel could cover it; a field lower than that has the top for itself.
        atTop = field.height < root.height / 2 && bottom > root.height - panel.height
    }
    onFieldChanged: place()
    onHeightChanged: place()
    Component.onCompleted: place()

    Rectangle {
        id: panel
        width: root.width
        height: root.designHeight * root.canvasScale
        y: root.atTop ? 0 : root.height - height
        color: AppTheme.surface
        // Taps between the keys stay on the panel.
        TapHandler {}
        Rectangle {
            width: parent.width
            height: Math.max(1, 2 * root.canvasScale)
            y: root.atTop ? parent.height - height : 0
            color: AppTheme.outline
        }

        Item {
            id: grid
            width: root.gridWidth
            height: root.designHeight
            scale: root.canvasScale
            transformOrigin: Item.TopLeft
            x: (panel.width - width * scale) / 2

            Repeater {
                model: root.keyboard.rows
                delegate: Item {
                    id: keyRow
                    required property int index
                    required property var modelData
                    y: root.padding + index * (root.keyHeight + root.gap)
                    width: grid.width
                    height: root.keyHeight

                    Repeater {
                        model: keyRow.modelData
                        delegate: Rectangle {
                            id: key
                            required property int index
                            required property var modelData
                            readonly property bool focused: root.keyboard.focusRow === keyRow.index
                                                            && root.keyboard.focusKey === index
                            readonly property string action: modelData.action
                            // Shift shows whether it is on.
                            readonly property bool lit: action === "shift" && root.keyboard.shift !== "off"
                            x: modelData.column * (root.keyWidth + root.gap)
                            width: modelData.span * root.keyWidth + (modelData.span - 1) * root.gap
                            height: root.keyHeight
                            radius: 10
                            color: focused ? AppTheme.accent
                                   : lit ? AppTheme.accentTint30
                                   : action === "type" ? AppTheme.raised : AppTheme.raisedHigh
                            border.width: focused ? 3 : 1
                            border.color: focused ? AppTheme.white : AppTheme.outline
                            Row {
                                anchors.centerIn: parent
                                spacing: 10
                                Icon {
                                    readonly property string glyph: key.action === "shift"
                                        ? (root.keyboard.shift === "locked" ? "keyboard_capslock" : "arrow_upward")
                                        : key.action === "delete" ? "backspace"
                                        : key.action === "space" ? "space_bar"
                                        : key.action === "done" ? "check" : ""
                                    visible: glyph !== ""
                                    name: glyph
                                    size: 30
                                    color: key.focused ? AppTheme.accentForeground : AppTheme.text
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Label {
                                    text: key.modelData.label
                                    font.pixelSize: key.action === "type" && key.modelData.span === 1 ? 30 : 24
                                    font.weight: Font.DemiBold
                                    color: key.focused ? AppTheme.accentForeground : AppTheme.text
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            TapHandler { onTapped: root.keyboard.tap(keyRow.index, key.index) }
                        }
                    }
                }
            }
        }
    }
}
