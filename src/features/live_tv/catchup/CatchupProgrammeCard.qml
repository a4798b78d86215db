import QtQuick
import Lumora

// One programme of the catch-up day: time and length, genre, title and description, and the
// replay button. It draws the focused and on-air looks and reports taps; the view binds them to
// the screen.
Rectangle {
    id: card
    required property int index
    required property string title
    required property string genre
    required property string time_slot
    required property string duration_str
    required property bool is_current
    required property bool has_started
    required property string description
    property bool focused: false
    // The screen's fixed texts (defaultGenre, onAirNow, replay, upcoming).
    property var texts
    signal tapped()
    height: 132
    radius: 12
    color: focused ? AppTheme.withAlpha(AppTheme.white, 0.10) : AppTheme.surface
    border.width: (focused ? 2.5 : 1.5)
    border.color: focused ? AppTheme.white : is_current ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.06)

    Column {
        id: timeColumn
        x: 22
        width: 190
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Label {
            text: card.time_slot
            color: AppTheme.white
            font.family: AppTheme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Label {
            text: card.duration_str
            color: AppTheme.textMuted
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
    }
    Column {
        anchors.left: timeColumn.right
        anchors.leftMargin: 16
        anchors.right: card.has_started ? replay.left : upcoming.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Row {
            spacing: 10
            Rectangle {
                radius: 5
                color: AppTheme.withAlpha(AppTheme.white, 0.10)
                width: genreText.implicitWidth + 14
                height: genreText.implicitHeight + 6
                Label {
                    id: genreText
                    anchors.centerIn: parent
                    text: card.genre !== "" ? card.genre : card.texts.defaultGenre
                    color: AppTheme.withAlpha(AppTheme.white, 0.8)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            Label {
                visible: card.is_current
                text: card.texts.onAirNow
                color: AppTheme.success
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Label {
            width: parent.width
            text: card.title
            elide: Text.ElideRight
            color: AppTheme.white
            font.family: AppTheme.fontFamily
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        Label {
            width: parent.width
            text: card.description
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTheme.textMuted
            font.family: AppTheme.fontFamily
            font.pixelSize: 15
        }
    }
    // Not yet on air: nothing to replay, and the card says so where the button would be.
    Label {
        id: upcoming
        visible: !card.has_started
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        text: card.texts.upcoming
        color: AppTheme.textMuted
        font.family: AppTheme.fontFamily
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    Rectangle {
        id: replay
        visible: card.has_started
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.verticalCenter: parent.verticalCenter
        width: replayRow.implicitWidth + 32
        height: 52
        radius: 26
        color: card.focused ? AppTheme.accent : AppTheme.withAlpha(AppTheme.white, 0.08)
        Row {
            id: replayRow
            anchors.centerIn: parent
            spacing: 8
            Icon {
                name: "play_arrow"
                size: 24
                color: card.focused ? AppTheme.accentForeground : AppTheme.white
            }
            Label {
                text: card.texts.replay
                color: card.focused ? AppTheme.accentForeground : AppTheme.white
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        TapHandler { onTapped: card.tapped() }
    }
    TapHandler { onTapped: card.tapped() }
}
