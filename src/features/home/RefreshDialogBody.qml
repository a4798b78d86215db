import QtQuick
import Lumora

// The body of home's refresh dialog: the download progress of the playlist being refreshed.
Item {
    id: body
    required property DownloadProgressModel model
    implicitHeight: 900
    DownloadProgressView {
        anchors.fill: parent
        progress: body.model
    }
}
