import QtQuick
import Lumora

// A player's picture in a black, clipped box, scaled by `fit` ("contain", "cover" or "fill") and
// centred, with the text subtitles drawn over it. With `boxRatio` > 0 the picture is drawn inside
// the largest centred box of that shape instead of the whole view. `subtitleBottomInset` lifts the
// subtitles, e.g. above a control bar that covers the bottom of the picture.
Rectangle {
    id: root

    property QtObject player: null
    property string fit: "contain"
    property real subtitleSize: 48
    property real boxRatio: 0
    property real subtitleBottomInset: 0

    readonly property alias videoItem: video
    readonly property alias subtitleItem: subtitles

    readonly property real _rootAspect: width / Math.max(1, height)
    readonly property real _frameWidth: boxRatio <= 0 ? width
                                        : boxRatio >= _rootAspect ? width : height * boxRatio
    readonly property real _frameHeight: boxRatio <= 0 ? height
                                         : boxRatio >= _rootAspect ? width / boxRatio : height
    readonly property real _boxAspect: _frameWidth / Math.max(1, _frameHeight)
    // The engine reports no size between two streams (a zap, the end of a live stream) while the
    // last picture stays on screen: that picture keeps the shape it had.
    property real _knownAspect: 0
    readonly property real _videoAspect: video.videoWidth > 0 && video.videoHeight > 0
                                         ? video.videoWidth / video.videoHeight
                                         : _knownAspect > 0 ? _knownAspect : _boxAspect
    // Wider picture than box: "contain" fits the width, "cover" fills the height.
    readonly property bool _matchWidth: fit === "cover" ? _videoAspect < _boxAspect
                                                        : _videoAspect >= _boxAspect

    color: AppTheme.black
    clip: true

    Item {
        id: frame
        anchors.centerIn: parent
        width: root._frameWidth
        height: root._frameHeight
        clip: root.boxRatio > 0

        MpvVideoItem {
            id: video
            player: root.player
            onVideoSizeChanged: {
                if (videoWidth > 0 && videoHeight > 0)
                    root._knownAspect = videoWidth / videoHeight
            }
            anchors.centerIn: parent
            smooth: true
            width: root.fit === "fill" ? frame.width
                   : root._matchWidth ? frame.width : frame.height * root._videoAspect
            height: root.fit === "fill" ? frame.height
                    : root._matchWidth ? frame.width / root._videoAspect : frame.height
        }
    }

    SubtitleOverlay {
        id: subtitles
        anchors.fill: parent
        anchors.bottomMargin: root.subtitleBottomInset
        text: video.subtitleText
        fontSize: root.subtitleSize
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
}
