import QtQuick
import Lumora

// A player's picture in a black, clipped box, scaled by `fit` ("contain", "cover" or "fill") and
// centred, with the text subtitles drawn over it.
Rectangle {
    id: root

    property QtObject player: null
    property string fit: "contain"
    property real subtitleSize: 48

    readonly property alias videoItem: video
    readonly property alias subtitleItem: subtitles

    readonly property real _boxAspect: width / Math.max(1, height)
    // The engine reports no size between two streams (a zap, the end of a live stream) while the
    // last picture stays on screen: that picture keeps the shape it had.
    property real _knownAspect: 0
    readonly property real _videoAspect: video.videoWidth > 0 && video.videoHeight > 0
                                         ? video.videoWidth / video.videoHeight
                                         : _knownAspect > 0 ? _knownAspect : _boxAspect
    // Wider picture than box: "contain" fits the width, "cover" fills the height.
    readonly property bool _matchWidth: fit === "cover" ? _videoAspect < _boxAspect
                                                        : _videoAspect >= _boxAspect

    color: "black"
    clip: true

    MpvVideoItem {
        id: video
        player: root.player
        onVideoSizeChanged: {
            if (videoWidth > 0 && videoHeight > 0)
                root._knownAspect = videoWidth / videoHeight
        }
        anchors.centerIn: parent
        smooth: true
        width: root.fit === "fill" ? root.width
               : root._matchWidth ? root.width : root.height * root._videoAspect
        height: root.fit === "fill" ? root.height
                : root._matchWidth ? root.width / root._videoAspect : root.height
    }

    SubtitleOverlay {
        id: subtitles
        anchors.fill: parent
        text: video.subtitleText
        fontSize: root.subtitleSize
    }
}
