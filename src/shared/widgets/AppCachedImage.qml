import QtQuick
import Lumora

// A network image (poster, logo) through the app's image cache, in a box with rounded corners.
// No address, blanks or "null": the fallback box, without any request. While loading: a dark box
// with a film-reel outline; on failure: the same box with a film outline. The placeholder fades
// out (90 ms) as the image fades in (140 ms).
Item {
    id: root
    property string logoUrl
    // Image.PreserveAspectCrop (cover) or Image.PreserveAspectFit (contain).
    property int fit: Image.PreserveAspectCrop
    // What lies behind the box, for the rounded corners.
    property color backgroundColor: AppTheme.background
    property real radius: AppTheme.rs(AppTheme.cardRadius)

    readonly property bool hasAddress: image.hasAddress
    readonly property bool failed: image.failed
    readonly property bool ready: image.shown

    Rectangle {
        id: placeholder
        anchors.fill: parent
        radius: root.radius
        color: AppTheme.imageBox
        opacity: root.ready ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 90; easing.type: Easing.OutQuad } }
        Icon {
            anchors.centerIn: parent
            name: root.failed ? "movie" : "theaters"
            size: AppTheme.rs(26)
            color: AppTheme.withAlpha(AppTheme.white, root.failed ? 0.18 : 0.12)
        }
    }
    RemoteImage {
        id: image
        anchors.fill: parent
        address: root.logoUrl
        fillMode: root.fit
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
        smooth: false
        clip: true
        opacity: root.ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 140; easing.type: Easing.InQuad } }
    }
    RoundedCornerMask {
        anchors.fill: parent
        radius: root.radius
        color: root.backgroundColor
        visible: root.ready
    }
}
