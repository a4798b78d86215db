/*
 * Holds what the failure overlay shows and runs the button the user presses. The owner sets the
 * subject and actions, then calls show(); title and reason are worked out from the stored subject
 * and failure whenever they are read. One changed signal covers the whole state, so each setter
 * that alters something emits it. Keys and taps meet in runAction(), which does nothing while the
 * panel is hidden.
 */
#include "core/ui/PlaybackFailurePanel.h"

#include <algorithm>

QString PlaybackFailurePanel::titleOf(Subject subject) {
    switch (subject) {
    case Subject::Channel:
        return QStringLiteral("This channel is not available right now");
    case Subject::Episode:
        return QStringLiteral("This episode cannot be played right now");
    case Subject::Programme:
        return QStringLiteral("This programme cannot be played right now");
    case Subject::Trailer:
        return QStringLiteral("This trailer cannot be played right now");
    // Film leaves the switch and shares the final return, which also gives a text for a value
    // outside the enum. Without a default label, compilers can warn when a new subject is not
    // handled.
    case Subject::Film:
        break;
    }
    return QStringLiteral("This film cannot be played right now");
}

QString PlaybackFailurePanel::reasonOf(const PlaybackFailure& failure) {
    using Kind = PlaybackFailure::Kind;
    switch (failure.kind) {
    case Kind::Refused:
        return QStringLiteral("The provider refused the connection.");
    case Kind::Denied:
        return QStringLiteral("The provider refused access (HTTP %1).").arg(failure.httpStatus);
    case Kind::NotFound:
        return QStringLiteral("The provider does not have it (not found, HTTP %1).")
            .arg(failure.httpStatus);
    case Kind::ServerError:
        return QStringLiteral("The provider's server failed (HTTP %1).").arg(failure.httpStatus);
    case Kind::TimedOut:
        return QStringLiteral("The provider did not answer in time (timed out).");
    case Kind::NoNetwork:
        return QStringLiteral("No network: the provider could not be reached.");
    // Unplayable takes the general text at the end, as does a value that matches no case.
    case Kind::Unplayable:
        break;
    }
    return QStringLiteral("The stream could not be played.");
}

QStringList PlaybackFailurePanel::actions() const {
    // Retry is always index 0 and the named button, if there is one, index 1; runAction() relies
    // on this order.
    QStringList labels{QStringLiteral("Retry")};
    if (!m_otherLabel.isEmpty()) {
        labels << m_otherLabel;
    }
    return labels;
}

void PlaybackFailurePanel::setSubject(Subject subject) {
    if (m_subject != subject) {
        m_subject = subject;
        emit changed();
    }
}

void PlaybackFailurePanel::setActions(std::function<void()> retry, QString label,
                                      std::function<void()> action) {
    m_retry = std::move(retry);
    m_otherLabel = std::move(label);
    m_other = std::move(action);
    // The new set may have one button where the old had two, so a focus left on index 1 could
    // point at nothing.
    m_focused = 0;
    emit changed();
}

void PlaybackFailurePanel::show(const PlaybackFailure& failure) {
    m_failure = failure;
    m_shown = true;
    m_focused = 0;
    emit changed();
}

void PlaybackFailurePanel::setFailure(const PlaybackFailure& failure) {
    // Unlike show(), this keeps the focus and does not reveal a hidden panel; an equal failure
    // emits nothing.
    if (!(m_failure == failure)) {
        m_failure = failure;
        emit changed();
    }
}

void PlaybackFailurePanel::hide() {
    if (m_shown) {
        m_shown = false;
        emit changed();
    }
}

KeyResult PlaybackFailurePanel::handleKey(const KeyPress& key) {
    if (!m_shown) {
        return KeyResult::Unhandled;
    }
    // With Retry alone this is 0, and the clamp below then holds the focus at 0 in both
    // directions.
    const int last = int(actions().size()) - 1;
    if (key.is(Qt::Key_Left) || key.is(Qt::Key_Right)) {
        const int next = std::clamp(m_focused + (key.is(Qt::Key_Left) ? -1 : 1), 0, last);
        if (next != m_focused) {
            m_focused = next;
            emit changed();
        }
        // Left and Right are taken even at the end of the row, so they do not also act on the
        // screen behind.
        return KeyResult::Handled;
    }
    if (TvKeys::isSelect(key.key, false)) {
        // The press that repeats while held is taken but not run again, so holding select starts
        // one retry.
        if (!key.isRepeat) {
            runAction(m_focused);
        }
        return KeyResult::Handled;
    }
    return KeyResult::Unhandled;
}

void PlaybackFailurePanel::runAction(int index) {
    if (!m_shown) {
        return;
    }
    // Copies: the action may replace the actions or hide the panel.
    const auto action = index == 0 ? m_retry : (index == 1 ? m_other : nullptr);
    // Empty for an index other than 0 or 1, or when no callback was set; calling an empty
    // std::function would throw.
    if (action) {
        action();
    }
}
