/*
 * Collects digit keys into a short number and hands it to a callback once a pause passes without
 * another digit. Each accepted digit restarts the single timer, and cancelling or destroying the
 * entry stops it.
 */
#include "shared/channels/ChannelNumberEntry.h"

ChannelNumberEntry::ChannelNumberEntry(Clock& clock, std::function<void(int)> onNumber,
                                       QObject* parent)
    : QObject(parent), m_clock(clock), m_onNumber(std::move(onNumber)) {}

ChannelNumberEntry::~ChannelNumberEntry() {
    if (m_timer != 0) {
        m_clock.cancel(m_timer);
    }
}

bool ChannelNumberEntry::take(const KeyPress& key) {
    // The keypad modifier is tolerated because Qt sets it on keypad digits; Ctrl, Shift and the
    // like leave the key to others.
    if (key.key < Qt::Key_0 || key.key > Qt::Key_9 ||
        (key.modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
        return false;
    }
    if (key.isRepeat) {
        // A held digit is consumed but neither added nor allowed to restart the pause.
        return true;
    }
    // A fifth digit starts a new number: no list is that long, and the latest digits are what
    // the user is looking at.
    if (m_typed.size() >= kMaxDigits) {
        m_typed.clear();
    }
    m_typed += QChar(u'0' + (key.key - Qt::Key_0));
    emit typedChanged();
    if (m_timer != 0) {
        m_clock.cancel(m_timer);
    }
    m_timer = m_clock.start(kPauseMs, this, [this] {
        // The timer has fired, so its id is dropped before the commit to keep later calls from
        // cancelling a finished timer.
        m_timer = 0;
        commit();
    });
    return true;
}

void ChannelNumberEntry::cancel() {
    if (m_timer != 0) {
        m_clock.cancel(m_timer);
        m_timer = 0;
    }
    if (!m_typed.isEmpty()) {
        m_typed.clear();
        emit typedChanged();
    }
}

void ChannelNumberEntry::commit() {
    const int number = m_typed.toInt();
    m_typed.clear();
    emit typedChanged();
    // Typing only zeros clears the display without calling back; "007" yields 7.
    if (number > 0 && m_onNumber) {
        m_onNumber(number);
    }
}
