/*
 * Runs the choice panel that takes over when playback ends. show() stores the content, resets the
 * focus and may start a count that tick() lowers once a second. At zero, or when choose() gets a
 * valid index, the panel hides itself first and then calls one of the callbacks. The focus and
 * choose() both work with positions in choiceList(), which is one shorter without a next title.
 */
#include "features/player/PlayerEndPanel.h"

#include "core/utils/LogCategories.h"

#include <QDebug>

PlayerEndPanel::PlayerEndPanel(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

PlayerEndPanel::~PlayerEndPanel() {
    // The timer's callback captures this, so a pending one must not outlive the panel.
    m_clock.cancel(m_timer);
}

void PlayerEndPanel::show(const Content& content) {
    // Ends an earlier count first; otherwise a second show() would leave two timers lowering the
    // same number.
    stopCountdown();
    m_content = content;
    m_shown = true;
    m_focus = 0;
    if (content.countdown && !content.nextTitle.isEmpty()) {
        m_secondsLeft = kCountdownSeconds;
        m_timer = m_clock.start(1000, this, [this] { tick(); });
    }
    qCInfo(lcPlayer).noquote() << "[Player] end panel shown"
                               << (m_secondsLeft > 0 ? QStringLiteral("with the next episode in %1 s")
                                                           .arg(m_secondsLeft)
                                                     : QString());
    emit shownChanged();
    emit secondsLeftChanged();
    emit choicesChanged();
}

void PlayerEndPanel::hide() {
    stopCountdown();
    if (m_shown) {
        m_shown = false;
        emit shownChanged();
    }
}

void PlayerEndPanel::tick() {
    // This timer has fired, so its id is dropped before anything below can cancel it.
    m_timer = 0;
    if (!m_shown || m_secondsLeft <= 0) {
        return;
    }
    --m_secondsLeft;
    emit secondsLeftChanged();
    emit choicesChanged();
    // From 10, the tenth tick gets here. The count is already 0, so hide() sends no second round
    // of countdown signals.
    if (m_secondsLeft == 0) {
        qCInfo(lcPlayer).noquote() << "[Player] countdown over: the next episode";
        hide();
        if (m_callbacks.onNext) {
            m_callbacks.onNext();
        }
        return;
    }
    m_timer = m_clock.start(1000, this, [this] { tick(); });
}

void PlayerEndPanel::stopCountdown() {
    m_clock.cancel(m_timer);
    m_timer = 0;
    if (m_secondsLeft != 0) {
        m_secondsLeft = 0;
        emit secondsLeftChanged();
        emit choicesChanged();
    }
}

QList<PlayerEndPanel::Choice> PlayerEndPanel::choiceList() const {
    if (m_content.nextTitle.isEmpty()) {
        return {WatchAgain, Back};
    }
    return {NextEpisode, WatchAgain, Back};
}

QVariantList PlayerEndPanel::choices() const {
    QVariantList out;
    for (const Choice c : choiceList()) {
        QString label;
        QString icon;
        switch (c) {
        case NextEpisode:
            // The label carries the seconds, which is why each change of the count also emits
            // choicesChanged.
            label = m_secondsLeft > 0
                        ? QStringLiteral("Next episode in %1").arg(m_secondsLeft)
                        : QStringLiteral("Next episode");
            icon = QStringLiteral("skip_next");
            break;
        case WatchAgain:
            label = QStringLiteral("Watch again");
            icon = QStringLiteral("replay");
            break;
        case Back:
            label = m_content.backLabel;
            icon = QStringLiteral("arrow_back");
            break;
        }
        out.append(QVariantMap{{QStringLiteral("choice"), int(c)},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("icon"), icon}});
    }
    return out;
}

void PlayerEndPanel::moveFocus(int delta) {
    const int count = static_cast<int>(choiceList().size());
    // Stops at the ends without wrapping: -1 at position 0 stays at 0 and leaves the count
    // running. The list has at least two entries, so the upper bound is valid.
    const int next = std::clamp(m_focus + delta, 0, count - 1);
    if (next != m_focus) {
        m_focus = next;
        // Choosing something else is an answer: the next episode no longer starts by itself.
        stopCountdown();
        emit choicesChanged();
    }
}

KeyResult PlayerEndPanel::handleKey(const KeyPress& key) {
    if (!m_shown) {
        return KeyResult::Unhandled;
    }
    if (key.isBack()) {
        if (!key.isRepeat) {
            // Back sits at position 2 with a next episode and at 1 without. Repeats of a held key
            // are swallowed.
            choose(static_cast<int>(choiceList().indexOf(Back)));
        }
    } else if (key.isSelect()) {
        if (!key.isRepeat) {
            choose(m_focus);
        }
    } else if (key.is(Qt::Key_Left) || key.is(Qt::Key_Up)) {
        moveFocus(-1);
    } else if (key.is(Qt::Key_Right) || key.is(Qt::Key_Down)) {
        moveFocus(+1);
    }
    return KeyResult::Handled;
}

void PlayerEndPanel::choose(int index) {
    const QList<Choice> list = choiceList();
    // An index is a position, not a Choice value: without a next title, 0 means WatchAgain.
    if (!m_shown || index < 0 || index >= list.size()) {
        return;
    }
    const Choice c = list.at(index);
    hide();
    const std::function<void()>& action = c == NextEpisode  ? m_callbacks.onNext
                                          : c == WatchAgain ? m_callbacks.onWatchAgain
                                                            : m_callbacks.onBack;
    if (action) {
        action();
    }
}
