import QtQuick
import Lumora

// One page of the stack: loads the route's view for its screen, and hands the screen back to the
// router once the page is gone (after its exit animation), so bindings never see a dead screen.
// A dialog the screen opened is drawn over its view, and the on-screen keyboard over both.
FocusScope {
    id: page
    required property Screen screen
    required property url view
    required property AppRouter router

    // Keyboard focus only matters to text fields; it flows down to the view so a field that asks
    // for it gets it.
    focus: true
    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource(page.view, { "screen": page.screen })
    }
    // A new view per dialog, so no binding ever sees a dialog that has gone.
    Loader {
        id: dialogLayer
        anchors.fill: parent
        function show() {
            source = ""
            if (page.screen.activeDialog)
                setSource(Qt.resolvedUrl("../shared/widgets/TvDialog.qml"), { "dialog": page.screen.activeDialog })
        }
        Connections {
            target: page.screen
            function onActiveDialogChanged() { dialogLayer.show() }
        }
        Component.onCompleted: show()
    }
    // The on-screen keyboard over both, clear of the field it types into: the dialog's focused
    // row, or the view's focused text field.
    Loader {
        id: keyboardLayer
        anchors.fill: parent
        function show() {
            source = ""
            if (!page.screen.keyboard)
                return
            const field = dialogLayer.item ? dialogLayer.item.focusedRowItem() : page.Window.activeFocusItem
            setSource(Qt.resolvedUrl("../shared/widgets/TvKeyboard.qml"),
                      { "keyboard": page.screen.keyboard, "field": field })
        }
        Connections {
            target: page.screen
            function onKeyboardChanged() { keyboardLayer.show() }
        }
        Component.onCompleted: show()
    }
    Component.onDestruction: page.router.releaseScreen(page.screen)
}
