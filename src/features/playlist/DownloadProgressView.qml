import QtQuick
import Lumora

// What the playlist manager (and home, in a dialog) shows while a playlist downloads: the ring
// with the percentage, the current step, four metric cards and a note. It has no controls.
Item {
    id: view
    required property DownloadProgressModel progress

    // Sizes follow the space the view is given, not the window.
    readonly property real k: Math.min(Math.min(Math.max(height / 720, 0.42), 1.4),
                                       Math.min(Math.max(width / 1280, 0.45), 1.4))
    function sz(x, lo, hi) { return Math.min(Math.max(x * k, lo), hi) }
    readonly property bool narrow: width < 680

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(view.width - 2 * view.sz(24, 12, 40), 960)
        spacing: view.sz(22, 10, 32)

        Column {
            width: parent.width
            spacing: view.sz(8, 4, 12)
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Connecting to Playlist"
                color: AppTheme.text
                font.pixelSize: view.sz(30, 16, 40)
                font.weight: Font.Bold
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Please wait while we download and prepare your playlist."
                color: AppTheme.textMuted
                font.pixelSize: view.sz(16, 11, 22)
            }
        }

        Item {
            width: parent.width
            height: ring.height
            ProgressRing {
                id: ring
                anchors.horizontalCenter: parent.horizontalCenter
                width: view.sz(170, 90, 230)
                height: width
                progress: view.progress.clampedProgress
                strokeWidth: view.sz(12, 6, 16)
                trackColor: AppTheme.track
                progressColor: AppTheme.accent
                Behavior on progress { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            }
            Column {
                anchors.centerIn: ring
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: view.progress.percentText
                    color: AppTheme.text
                    font.pixelSize: view.sz(38, 20, 52)
                    font.weight: Font.Bold
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "DOWNLOADED"
                    color: AppTheme.textMuted
                    font.pixelSize: view.sz(12, 8, 16)
                    font.letterSpacing: view.sz(2, 1, 3)
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: view.sz(10, 6, 14)
            Item {
                width: view.sz(10, 6, 14)
                height: width
                anchors.verticalCenter: parent.verticalCenter
                Rectangle { // the glow
                    anchors.centerIn: parent
                    width: parent.width * 2.2
                    height: width
                    radius: width / 2
                    color: AppTheme.withAlpha(AppTheme.accent, 0.25)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: AppTheme.accent
                }
            }
            Label {
                text: view.progress.statusText
                color: AppTheme.text
                font.pixelSize: view.sz(16, 11, 22)
                elide: Text.ElideRight
                width: Math.min(implicitWidth, content.width - view.sz(40, 20, 60))
            }
        }

        Grid {
            id: cards
            width: parent.width
            columns: view.narrow ? 2 : 4
            spacing: view.sz(14, 8, 20)
            readonly property real cardWidth: (width - (columns - 1) * spacing) / columns
            Repeater {
                model: view.progress.cards
                Rectangle {
                    required property var modelData
                    width: cards.cardWidth
                    height: cardColumn.implicitHeight + 2 * view.sz(16, 10, 22)
                    radius: view.sz(12, 8, 16)
                    color: AppTheme.surface
                    border.width: 1
                    border.color: AppTheme.withAlpha(AppTheme.white, 0.06)
                    Column {
                        id: cardColumn
                        anchors.fill: parent
                        anchors.margins: view.sz(16, 10, 22)
                        spacing: view.sz(10, 5, 14)
                        Row {
                            spacing: view.sz(8, 4, 12)
                            Icon {
                                name: modelData.icon
                                size: view.sz(22, 14, 30)
                                color: AppTheme.accent
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.title
                                color: AppTheme.textMuted
                                font.pixelSize: view.sz(13, 9, 18)
                            }
                        }
                        Label {
                            width: parent.width
                            text: modelData.value
                            elide: Text.ElideRight
                            color: AppTheme.text
                            font.pixelSize: view.sz(18, 11, 24)
                            font.weight: Font.DemiBold
                        }
                        Rectangle {
                            width: parent.width
                            height: view.sz(4, 2, 6)
                            radius: height / 2
                            color: AppTheme.track
                            Rectangle {
                                width: parent.width * modelData.fraction
                                height: parent.height
                                radius: height / 2
                                color: AppTheme.accent
                                Behavior on width { NumberAnimation { duration: 300 } }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: note.implicitHeight + 2 * view.sz(14, 8, 20)
            radius: view.sz(10, 6, 14)
            color: AppTheme.withAlpha(AppTheme.accent, 0.08)
            border.width: 1
            border.color: AppTheme.withAlpha(AppTheme.accent, 0.25)
            Row {
                id: note
                anchors.centerIn: parent
                width: parent.width - 2 * view.sz(16, 8, 24)
                spacing: view.sz(12, 6, 16)
                Icon {
                    name: "info_outline"
                    size: view.sz(22, 14, 30)
                    color: AppTheme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    width: parent.width - view.sz(34, 20, 46)
                    spacing: view.sz(2, 1, 4)
                    Label {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: "Please keep the app open and do not close or exit."
                        color: AppTheme.text
                        font.pixelSize: view.sz(14, 10, 19)
                        font.weight: Font.Medium
                    }
                    Label {
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: "This may take a few minutes depending on your internet connection."
                        color: AppTheme.textMuted
                        font.pixelSize: view.sz(13, 9, 18)
                    }
                }
            }
        }
    }
}
