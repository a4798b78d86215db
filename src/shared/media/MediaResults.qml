import QtQuick
import Lumora

// What the selected tab shows: on "All" a section per kind with a carousel of cards, on the
// other tabs a grid of that kind (or its empty text). Keeps the focused card in view; taps go
// out as signals.
Item {
    id: results
    property MediaBrowser browser
    property string focusArea
    property int focusIndex: 0
    property bool showHearts: false
    // The channel font size holder: card title and subtitle sizes.
    property QtObject fontSize
    signal cardTapped(string kind, int index)
    signal heartTapped(string kind, int index)

    readonly property bool allTab: browser.selectedTabIndex === 0
    readonly property string gridKind: browser.gridKind
    readonly property real gap: AppTheme.rs(16)
    readonly property int liveTitleSize: fontSize ? fontSize.cardTitleSize : 18
    readonly property int liveSubtitleSize: fontSize ? fontSize.cardSubtitleSize : 14

    function cardsOf(kind) {
        return kind === "movie" ? browser.movies : kind === "series" ? browser.series : browser.live
    }
    function iconOf(kind) {
        return kind === "movie" ? "movie" : kind === "series" ? "tv" : "live_tv"
    }

    // A poster or a live channel card by kind. Inline components cannot see this file's ids, so
    // everything a card shows or reports passes through its properties.
    component Card: Loader {
        id: slot
        required property string kind
        required property int cardIndex
        required property string title
        required property string subtitle
        required property string image
        property bool focused: false
        property bool showHeart: false
        property int titleSize: 18
        property int subtitleSize: 14
        signal tapped(string kind, int index)
        signal heartTapped(string kind, int index)
        sourceComponent: kind === "live" ? liveCard : posterCard
        Component {
            id: posterCard
            PosterCard {
                title: slot.title
                subtitle: slot.subtitle
                image: slot.image
                kind: slot.kind
                focused: slot.focused
                showHeart: slot.showHeart
                onTapped: slot.tapped(slot.kind, slot.cardIndex)
                onHeartTapped: slot.heartTapped(slot.kind, slot.cardIndex)
            }
        }
        Component {
            id: liveCard
            LiveChannelCard {
                title: slot.title
                subtitle: slot.subtitle
                image: slot.image
                focused: slot.focused
                showHeart: slot.showHeart
                titleSize: slot.titleSize
                subtitleSize: slot.subtitleSize
                onTapped: slot.tapped(slot.kind, slot.cardIndex)
                onHeartTapped: slot.heartTapped(slot.kind, slot.cardIndex)
            }
        }
    }

    // ---- "All": one section per kind ---------------------------------------------------------
    ListView {
        id: sectionList
        visible: results.allTab
        anchors.fill: parent
        clip: true
        spacing: AppTheme.rs(28)
        boundsBehavior: Flickable.StopAtBounds
        model: results.browser.sections
        delegate: Column {
            id: section
            required property string modelData
            required property int index
            readonly property bool live: modelData === "live"
            readonly property int focusedCard: results.focusArea === modelData ? results.focusIndex : -1
            width: ListView.view.width
            spacing: AppTheme.rs(12)
            onFocusedCardChanged: {
                if (focusedCard < 0)
                    return
                carousel.positionViewAtIndex(focusedCard, ListView.Contain)
                sectionList.positionViewAtIndex(index, ListView.Contain)
            }

            MediaSectionHeader {
                width: parent.width
                icon: results.iconOf(section.modelData)
                title: results.browser.sectionTitle(section.modelData)
                count: carousel.count
                onViewAll: results.browser.viewAll(section.modelData)
            }
            ListView {
                id: carousel
                width: parent.width
                height: section.live ? AppTheme.rs(82) : AppTheme.rs(250)
                orientation: ListView.Horizontal
                spacing: results.gap
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: results.cardsOf(section.modelData)
                delegate: Item {
                    id: cell
                    required property int index
                    required property string title
                    required property string subtitle
                    required property string image
                    // A few channels share the row's width so their names show whole; many keep
                    // a width that still fits a usual channel name.
                    width: section.live ? Math.max(AppTheme.rs(340), Math.min(AppTheme.rs(520),
                               (carousel.width - (carousel.count - 1) * carousel.spacing) / Math.max(1, carousel.count)))
                                        : AppTheme.rs(160)
                    height: carousel.height
                    Card {
                        anchors.fill: parent
                        anchors.margins: AppTheme.rs(4)
                        kind: section.modelData
                        cardIndex: cell.index
                        title: cell.title
                        subtitle: cell.subtitle
                        image: cell.image
                        focused: section.focusedCard === cell.index
                        showHeart: results.showHearts
                        titleSize: results.liveTitleSize
                        subtitleSize: results.liveSubtitleSize
                        onTapped: (kind, index) => results.cardTapped(kind, index)
                        onHeartTapped: (kind, index) => results.heartTapped(kind, index)
                    }
                }
            }
        }
    }

    // ---- one kind as a grid ------------------------------------------------------------------
    GridView {
        id: grid
        readonly property bool live: results.gridKind === "live"
        readonly property int columns: live ? results.browser.liveColumns : results.browser.posterColumns
        readonly property real aspect: live ? results.browser.liveAspect : 0.68
        visible: !results.allTab && count > 0
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: results.allTab ? null : results.cardsOf(results.gridKind)
        cellWidth: width / columns
        cellHeight: cellWidth / aspect
        readonly property int focusedCard: results.focusArea === results.gridKind ? results.focusIndex : -1
        onFocusedCardChanged: if (focusedCard >= 0) positionViewAtIndex(focusedCard, GridView.Contain)
        delegate: Item {
            id: gridCell
            required property int index
            required property string title
            required property string subtitle
            required property string image
            width: grid.cellWidth
            height: grid.cellHeight
            Card {
                anchors.fill: parent
                anchors.margins: results.gap / 2
                kind: results.gridKind
                cardIndex: gridCell.index
                title: gridCell.title
                subtitle: gridCell.subtitle
                image: gridCell.image
                focused: grid.focusedCard === gridCell.index
                showHeart: results.showHearts
                titleSize: results.liveTitleSize
                subtitleSize: results.liveSubtitleSize
                onTapped: (kind, index) => results.cardTapped(kind, index)
                onHeartTapped: (kind, index) => results.heartTapped(kind, index)
            }
        }
    }
    Label {
        visible: !results.allTab && grid.count === 0
        anchors.centerIn: parent
        text: results.browser.gridEmptyText
        color: AppTheme.textMuted
        font.pixelSize: AppTheme.rt(AppTheme.titleLarge.size)
    }
}
