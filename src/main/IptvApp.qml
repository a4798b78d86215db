import QtQuick
import QtQuick.Controls
import Lumora

// The root of the app: the dark background and a stack of route pages that mirrors the router.
// Default pages slide up gently while fading in; fade pages (details, player, trailer) only fade,
// over the duration their route gives.
FocusScope {
    id: app
    required property AppRouter router
    // Reminders: the notice over every page (null where nobody made one).
    property ReminderNotice reminderNotice: null
    focus: true

    // The last navigation's page style, read by the transitions below.
    property bool fadePage: false
    property int transitionMs: 250

    Binding { target: AppTheme; property: "windowWidth"; value: app.width }
    Binding { target: AppTheme; property: "windowHeight"; value: app.height }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    StackView {
        id: stack
        anchors.fill: parent
        focus: true

        pushEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: app.transitionMs; easing.type: Easing.OutCubic }
                NumberAnimation { property: "y"; from: app.fadePage ? 0 : AppTheme.rs(40); to: 0; duration: app.transitionMs; easing.type: Easing.OutCubic }
            }
        }
        pushExit: Transition {
            // Covered pages stay drawn under an opaque fade page, and fade away under a default one.
            NumberAnimation { property: "opacity"; from: 1; to: app.fadePage ? 1 : 0; duration: app.transitionMs }
        }
        popEnter: Transition {
            NumberAnimation { property: "opacity"; from: app.fadePage ? 1 : 0; to: 1; duration: app.transitionMs }
        }
        popExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: app.transitionMs; easing.type: Easing.InCubic }
                NumberAnimation { property: "y"; from: 0; to: app.fadePage ? 0 : AppTheme.rs(40); duration: app.transitionMs; easing.type: Easing.InCubic }
            }
        }
        replaceEnter: pushEnter
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: app.transitionMs }
        }
    }

    Component {
        id: routePage
        RoutePage {}
    }

    Connections {
        target: app.router
        function onPagePushed(screen, view, fade, ms) {
            app.fadePage = fade
            app.transitionMs = ms
            stack.push(routePage, { "screen": screen, "view": view, "router": app.router })
        }
        function onPagePopped(fade, ms) {
            app.fadePage = fade
            app.transitionMs = ms
            stack.pop()
        }
        function onStackReplaced(screen, view, fade, ms) {
            app.fadePage = fade
            app.transitionMs = ms
            stack.replace(null, routePage, { "screen": screen, "view": view, "router": app.router })
        }
    }

    // Reminders
    ReminderNoticeBar {
        notice: app.reminderNotice
        z: 10
    }
}
