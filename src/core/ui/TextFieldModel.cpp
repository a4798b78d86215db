/*
 * Edits a string together with its caret and selection and reports which of them changed. The
 * editing and moving methods work out the complete new state and pass it to apply(), the one place
 * that writes the four fields. setText() and setSelection() bring incoming offsets into range
 * first, and the other methods build on offsets that are already valid.
 */
#include "core/ui/TextFieldModel.h"

#include <algorithm>

TextFieldModel::TextFieldModel(QObject* parent) : QObject(parent) {}

void TextFieldModel::setText(const QString& text, int cursor) {
    const int caret = cursor < 0 ? int(text.size()) : std::min(cursor, int(text.size()));
    apply(text, caret, caret, caret);
}

void TextFieldModel::setSelection(int cursor, int selectionStart, int selectionEnd) {
    const int size = int(m_text.size());
    const int caret = std::clamp(cursor, 0, size);
    // The ends may arrive in either order: 4 and 1 on "hello" select 1 to 4. An empty range moves
    // to the caret, which keeps the rule that without a selection both ends equal it.
    int start = std::clamp(std::min(selectionStart, selectionEnd), 0, size);
    int end = std::clamp(std::max(selectionStart, selectionEnd), 0, size);
    if (start >= end) {
        start = end = caret;
    }
    apply(m_text, caret, start, end);
}

void TextFieldModel::insert(const QString& text) {
    QString next = m_text;
    int caret = m_cursor;
    if (hasSelection()) {
        next.remove(m_selectionStart, m_selectionEnd - m_selectionStart);
        // The caret may have stood at the selection's end, so it moves to where the removed text
        // began: typing "a" over 1 to 4 of "hello" gives "hao" with the caret at 2.
        caret = m_selectionStart;
    }
    next.insert(caret, text);
    caret += int(text.size());
    apply(next, caret, caret, caret);
}

bool TextFieldModel::backspace() {
    if (m_text.isEmpty()) {
        return false;
    }
    QString next = m_text;
    int caret = m_cursor;
    if (hasSelection()) {
        next.remove(m_selectionStart, m_selectionEnd - m_selectionStart);
        caret = m_selectionStart;
    } else if (caret > 0) {
        next.remove(caret - 1, 1);
        --caret;
    } else {
        next.chop(1);
        caret = int(next.size());
    }
    apply(next, caret, caret, caret);
    return true;
}

bool TextFieldModel::deleteForward() {
    QString next = m_text;
    int caret = m_cursor;
    if (hasSelection()) {
        next.remove(m_selectionStart, m_selectionEnd - m_selectionStart);
        caret = m_selectionStart;
    } else if (caret < m_text.size()) {
        next.remove(caret, 1);
    } else {
        return false;
    }
    apply(next, caret, caret, caret);
    return true;
}

bool TextFieldModel::moveLeft() {
    // Collapsing uses up the key press: with 1 to 4 selected the caret lands on 1, not 0.
    if (hasSelection()) {
        apply(m_text, m_selectionStart, m_selectionStart, m_selectionStart);
        return true;
    }
    if (m_cursor == 0) {
        return false;
    }
    apply(m_text, m_cursor - 1, m_cursor - 1, m_cursor - 1);
    return true;
}

bool TextFieldModel::moveRight() {
    if (hasSelection()) {
        apply(m_text, m_selectionEnd, m_selectionEnd, m_selectionEnd);
        return true;
    }
    if (m_cursor >= m_text.size()) {
        return false;
    }
    apply(m_text, m_cursor + 1, m_cursor + 1, m_cursor + 1);
    return true;
}

bool TextFieldModel::moveHome() {
    // atStart() is false while a selection exists, so Home with the caret at 0 still drops the
    // selection and returns true.
    if (atStart()) {
        return false;
    }
    apply(m_text, 0, 0, 0);
    return true;
}

bool TextFieldModel::moveEnd() {
    if (atEnd()) {
        return false;
    }
    const int end = int(m_text.size());
    apply(m_text, end, end, end);
    return true;
}

void TextFieldModel::apply(const QString& text, int cursor, int selectionStart, int selectionEnd) {
    // The comparisons come before the assignments and the signals after all four, so a slot that
    // reads the model back sees text, caret and selection that belong together.
    const bool textChangedNow = m_text != text;
    const bool cursorChanged = m_cursor != cursor;
    const bool startChanged = m_selectionStart != selectionStart;
    const bool endChanged = m_selectionEnd != selectionEnd;
    m_text = text;
    m_cursor = cursor;
    m_selectionStart = selectionStart;
    m_selectionEnd = selectionEnd;
    if (textChangedNow) {
        emit textChanged();
    }
    if (cursorChanged) {
        emit cursorPositionChanged();
    }
    if (startChanged) {
        emit selectionStartChanged();
    }
    if (endChanged) {
        emit selectionEndChanged();
    }
}
