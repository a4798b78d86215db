import QtQuick
import Lumora

// The view of MovieDetailsScreen on the 1920 x 1080 canvas: blurred backdrop, poster, texts and
// the three buttons. It binds to the screen and calls its actions on taps.
Rectangle {
    id: view
    required property MovieDetailsScreen screen
    color: AppTheme.black

    readonly property real sidebarFactor: canvas.legibility
    readonly property string area: screen.focusArea
    readonly property int at: screen.focusIndex

    VodBackdrop { anchors.fill: parent; poster: view.screen.backdropUrl }

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        Rectangle {
            x: 40; y: 36
            width: 64 * view.sidebarFactor
            height: width
            radius: width / 2
            color: view.area === "back" ? AppTheme.withAlpha(AppTheme.accent, 0.25) : AppTheme.withAlpha(AppTheme.black, 0.5)
            border.width: 2
            border.color: view.area === "back" ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.3)
            Icon { anchors.centerIn: parent; name: "arrow_back"; size: 32 * view.sidebarFactor; color: AppTheme.white }
            TapHandler { onTapped: view.screen.handleBack() }
        }

        Rectangle {
            id: poster
            x: 160
            anchors.verticalCenter: parent.verticalCenter
            width: 380; height: 570; radius: 16
            color: AppTheme.imageBox
            AppCachedImage {
                anchors.fill: parent
                logoUrl: view.screen.posterUrl
                radius: 16
            }
        }

        Column {
            anchors.left: poster.right
            anchors.leftMargin: 80
            anchors.right: parent.right
            anchors.rightMargin: 140
            anchors.verticalCenter: parent.verticalCenter
            spacing: 28

            Rectangle {
                visible: view.screen.categoryName !== ""
                height: 44; radius: 22
                width: pillRow.width + 32
                color: AppTheme.withAlpha(AppTheme.accent, 0.16)
                border.width: 1
                border.color: AppTheme.withAlpha(AppTheme.accent, 0.5)
                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon { name: "movie"; size: 22; color: AppTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: view.screen.categoryName
                        color: AppTheme.accent
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Label {
                width: parent.width
                text: view.screen.title
                color: AppTheme.white
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 64
                font.weight: Font.Bold
            }
            Row {
                spacing: 14
                // Only what the provider or the title says: a missing figure leaves no badge.
                Repeater {
                    model: [view.screen.ratingBadge, view.screen.qualityLabel, "VOD"].filter(function (t) { return t !== "" })
                    delegate: Rectangle {
                        required property string modelData
                        height: 40; radius: 8
                        width: badge.width + 24
                        color: AppTheme.withAlpha(AppTheme.white, 0.12)
                        Label {
                            id: badge
                            anchors.centerIn: parent
                            text: modelData
                            color: AppTheme.white
                            font.pixelSize: 20
                            font.weight: Font.Bold
                        }
                    }
                }
                Label {
                    visible: text !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.screen.metaText
                    color: AppTheme.withAlpha(AppTheme.white, 0.8)
                    font.pixelSize: 22
                }
            }
            Label {
                visible: text !== ""
                width: parent.width
                text: view.screen.description
                color: AppTheme.withAlpha(AppTheme.white, 0.75)
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                lineHeight: 1.3
                font.pixelSize: 24
            }
            Column {
                visible: view.screen.director !== "" || view.screen.cast !== ""
                width: parent.width
                spacing: 6
                Label {
                    visible: view.screen.director !== ""
                    width: parent.width
                    elide: Text.ElideRight
                    text: "Director: " + view.screen.director
                    color: AppTheme.withAlpha(AppTheme.white, 0.65)
                    font.pixelSize: 20
                }
                Label {
                    visible: view.screen.cast !== ""
                    width: parent.width
                    elide: Text.ElideRight
                    text: "Cast: " + view.screen.cast
                    color: AppTheme.withAlpha(AppTheme.white, 0.65)
                    font.pixelSize: 20
                }
            }
            Row {
                spacing: 24
                Repeater {
                    model: view.screen.buttons
                    delegate: VodActionButton {
                        required property int index
                        required property var modelData
                        readonly property bool favorite: modelData.action === MovieDetailsScreen.FavoriteAction
                        icon: modelData.icon
                        label: modelData.label
                        filled: index === 0
                        tint: favorite ? (view.screen.isFavorite ? AppTheme.errorColor : AppTheme.withAlpha(AppTheme.white, 0.6)) : AppTheme.accent
                        focusScale: favorite ? 1.1 : 1.05
                        focused: view.area === "buttons" && view.at === index
                        onClicked: view.screen.pressButton(index)
                    }
                }
            }
        }
    }

    // Over everything else while a trailer is open.
    TrailerModalView {
        host: view.screen.trailer
        z: 100
    }
}
