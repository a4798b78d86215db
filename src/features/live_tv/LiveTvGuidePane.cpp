/*
 * Draws the guide cards, overlay lines and clock text from one stored time, m_now, and the
 * listings the notifier holds at the moment of the call. start() arms a timer; each tick re-reads
 * the wall clock, emits both signals and arms the next tick, until stop(). The accessors keep no
 * results, so views read them again after a signal.
 */
#include "features/live_tv/LiveTvGuidePane.h"

#include "core/ui/TimeFormat.h"
#include "features/live_tv/LiveTvGuideText.h"
#include "features/live_tv/LiveTvNotifier.h"

LiveTvGuidePane::LiveTvGuidePane(Clock& clock, LiveTvNotifier& liveTv,
                                 std::function<QDateTime()> wallClock, TimeFormat* timeFormat,
                                 QObject* parent)
    : QObject(parent), m_clock(clock), m_liveTv(liveTv), m_wallClock(std::move(wallClock)),
      m_timeFormat(timeFormat) {
    if (!m_wallClock) {
        m_wallClock = [] { return QDateTime::currentDateTime(); };
    }
    // Read once here, so the accessors have a time to work with before start() is called.
    m_now = m_wallClock();
    if (m_timeFormat) {
        connect(m_timeFormat, &TimeFormat::changed, this, &LiveTvGuidePane::clockChanged);
    }
}

LiveTvGuidePane::~LiveTvGuidePane() {
    stop();
}

void LiveTvGuidePane::start() {
    // A second start() replaces the pending timer instead of adding another chain of ticks.
    stop();
    m_timer = m_clock.start(kTickMs, this, [this] { tick(); });
}

void LiveTvGuidePane::stop() {
    if (m_timer != 0) {
        m_clock.cancel(m_timer);
        m_timer = 0;
    }
}

void LiveTvGuidePane::tick() {
    // Must come before the signals: slots that call now() or clockText() are answered from m_now.
    m_now = m_wallClock();
    emit clockChanged();
    emit epgChanged();
    m_timer = m_clock.start(kTickMs, this, [this] { tick(); });
}

RecordList LiveTvGuidePane::entries() const {
    return m_liveTv.state().epgListings.value_or(RecordList());
}

bool LiveTvGuidePane::hasEpg() const {
    const auto& listings = m_liveTv.state().epgListings;
    return listings && !listings->isEmpty();
}

QVariantMap LiveTvGuidePane::now() const {
    return LiveTvGuideText::nowCard(entries(), m_now);
}

QVariantList LiveTvGuidePane::upcoming() const {
    return LiveTvGuideText::upcomingCards(entries(), m_now, kUpcomingCount);
}

QString LiveTvGuidePane::overlayNowTitle() const {
    return LiveTvGuideText::overlayNowTitle(entries(), m_now);
}

QString LiveTvGuidePane::overlayNextTitle() const {
    return LiveTvGuideText::overlayNextTitle(entries(), m_now);
}

QString LiveTvGuidePane::clockText() const {
    return TimeFormat::text(m_timeFormat, m_now.time());
}
