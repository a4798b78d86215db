import QtQuick
import Lumora

// The view of GuideScreen: the picture and the focused programme's details on top, the category
// column on the left and the channel rows against the time axis below. Rows are a ListView that
// makes only the rows on screen; each row asks the screen for the cells the axis shows.
Rectangle {
    id: view
    required property GuideScreen screen
    color: AppTheme.background

    readonly property int channelColumn: 340
    readonly property int rowHeight: 84
    readonly property int axisWidth: 1920 - 48 - categoriesWidth - channelColumn - 48
    readonly property int categoriesWidth: view.screen.focusArea === "categories" ? 360 : 0

    ScreenCanvas {
        id: canvas
        anchors.fill: parent

        // ---- top: picture and details
        Rectangle {
            id: picture
            x: 48; y: 40
            width: 640; height: 360
            radius: 12
            color: AppTheme.imageBox
            clip: true
            Loader {
                anchors.fill: parent
                active: view.screen.player !== null
                sourceComponent: VideoView {
                    player: view.screen.player
                    fit: "contain"
                    subtitleSize: 28
                }
            }
            Label {
                anchors.left: parent.left; anchors.bottom: parent.bottom
                anchors.margins: 16
                width: parent.width - 32
                text: view.screen.playingName
                elide: Text.ElideRight
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleLarge.size
            }
        }

        Column {
            x: picture.x + picture.width + 40; y: 40
            width: 1920 - x - 48
            spacing: 12
            Label {
                width: parent.width
                text: view.screen.dayText
                color: AppTheme.textMuted
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleLarge.size
            }
            Label {
                width: parent.width
                text: view.screen.details.title || ""
                elide: Text.ElideRight
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.displaySmall.size
                font.weight: Font.Bold
            }
            Label {
                width: parent.width
                text: (view.screen.details.channel || "") + "   " + (view.screen.details.time || "")
                elide: Text.ElideRight
                color: AppTheme.accent
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.headlineSmall.size
            }
            Rectangle {
                visible: (view.screen.details.progress || -1) >= 0
                width: 480; height: 6; radius: 3
                color: AppTheme.track
                Rectangle {
                    width: parent.width * Math.max(0, view.screen.details.progress || 0)
                    height: parent.height; radius: 3
                    color: AppTheme.accent
                }
            }
            Row {
                spacing: 16
                Label {
                    visible: view.screen.details.catchup === true
                    text: "Catch-up available"
                    color: AppTheme.secondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleLarge.size
                }
                Label {
                    visible: view.screen.details.reminder === true
                    text: "Reminder set"
                    color: AppTheme.accent
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleLarge.size
                }
                Label {
                    visible: (view.screen.details.extra || "") !== ""
                    text: view.screen.details.extra || ""
                    color: AppTheme.textMuted
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleLarge.size
                }
            }
            Label {
                width: parent.width
                height: 150
                text: view.screen.details.description || ""
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 4
                color: AppTheme.textMuted
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.titleLarge.size
            }
        }

        // ---- left: the categories, opened by Left from the first cell
        Rectangle {
            id: categoryPane
            x: 0; y: 430
            width: view.categoriesWidth
            height: 1080 - y
            visible: width > 0
            color: AppTheme.pane
            ListView {
                anchors.fill: parent
                anchors.margins: 24
                anchors.bottomMargin: remindersButton.visible ? 24 + remindersButton.height + 12 : 24
                clip: true
                model: view.screen.categories
                currentIndex: view.screen.categoryFocus.scrollIndex
                delegate: FocusableButton {
                    required property int index
                    required property string modelData
                    width: ListView.view.width
                    padding: 14
                    focused: view.screen.focusArea === "categories" && view.screen.focusIndex === index
                    onPressed: view.screen.selectCategory(index)
                    Label {
                        width: parent.width
                        text: modelData
                        elide: Text.ElideRight
                        color: modelData === view.screen.selectedCategory ? AppTheme.accent : AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.titleLarge.size
                    }
                }
            }
            FocusableButton {
                id: remindersButton
                visible: view.screen.remindersLabel !== ""
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 24
                padding: 14
                focused: view.screen.focusArea === "reminders"
                Row {
                    spacing: 12
                    Icon {
                        name: "notifications"
                        size: 28
                        color: AppTheme.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        text: view.screen.remindersLabel
                        font.pixelSize: AppTheme.titleLarge.size
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        // ---- the time axis
        Item {
            id: axis
            x: 48 + view.categoriesWidth + view.channelColumn
            y: 430
            width: view.axisWidth
            height: 44
            Repeater {
                model: view.screen.axisMarks
                Label {
                    required property var modelData
                    x: modelData.position * axis.width + 8
                    text: modelData.text
                    color: AppTheme.textMuted
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.titleLarge.size
                }
            }
        }

        // ---- channel rows
        ListView {
            id: rows
            x: 48 + view.categoriesWidth
            y: axis.y + axis.height
            width: view.channelColumn + view.axisWidth
            height: view.rowHeight * view.screen.rowsPerPage
            clip: true
            interactive: false
            model: view.screen.channels
            contentY: view.screen.topRow * view.rowHeight
            delegate: Item {
                id: channelRow
                required property int index
                required property var model
                width: rows.width
                height: view.rowHeight
                Rectangle {
                    width: view.channelColumn - 8
                    height: parent.height - 6
                    radius: 8
                    color: channelRow.index === view.screen.focusedRow ? AppTheme.focusFill : AppTheme.cardFill
                    Label {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 56
                        text: String(channelRow.index + 1)
                        color: AppTheme.textMuted
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.titleLarge.size
                    }
                    AppCachedImage {
                        x: 72
                        anchors.verticalCenter: parent.verticalCenter
                        width: 64; height: 48
                        logoUrl: channelRow.model.logoAddress || ""
                        fit: Image.PreserveAspectFit
                    }
                    Label {
                        x: 148
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - 12
                        text: channelRow.model.name || ""
                        elide: Text.ElideRight
                        color: AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.titleLarge.size
                    }
                }
                Repeater {
                    // Only the cells the axis shows; the revision redraws them when the focus moves.
                    model: view.screen.revision >= 0 ? view.screen.cellsFor(channelRow.index) : []
                    Rectangle {
                        required property var modelData
                        x: view.channelColumn + modelData.left * view.axisWidth
                        width: Math.max(2, modelData.width * view.axisWidth - 4)
                        height: channelRow.height - 6
                        radius: 8
                        color: modelData.focused ? AppTheme.accent
                             : modelData.onAir ? AppTheme.focusFill
                             : modelData.gap ? AppTheme.pane : AppTheme.cardFill
                        clip: true
                        Column {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24
                            Label {
                                width: parent.width
                                text: modelData.title
                                elide: Text.ElideRight
                                color: modelData.focused ? AppTheme.accentForeground
                                     : modelData.gap ? AppTheme.textMuted : AppTheme.text
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.titleLarge.size
                            }
                            Label {
                                width: parent.width
                                visible: modelData.time !== ""
                                text: modelData.time
                                color: modelData.focused ? AppTheme.accentForeground : AppTheme.textMuted
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.titleMedium.size
                            }
                        }
                    }
                }
            }
        }

        // The current time across the rows.
        Rectangle {
            visible: view.screen.nowPosition >= 0
            x: axis.x + view.screen.nowPosition * view.axisWidth - 1
            y: axis.y
            width: 3
            height: axis.height + rows.height
            color: AppTheme.errorColor
        }

        Label {
            anchors.centerIn: rows
            visible: view.screen.emptyMessage !== ""
            text: view.screen.emptyMessage
            color: AppTheme.textMuted
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.headlineSmall.size
        }
        Spinner {
            anchors.centerIn: rows
            visible: view.screen.isLoading
        }
        Label {
            anchors.right: parent.right; anchors.top: parent.top
            anchors.margins: 40
            visible: view.screen.typedChannelNumber !== ""
            text: view.screen.typedChannelNumber
            color: AppTheme.accent
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.displayLarge.size
        }
    }
}
