#pragma once

#include "core/utils/TvKeys.h"

#include <QKeyEvent>
#include <QString>

#include <algorithm>

// One key-down (or auto-repeat) as a screen sees it. Key-up events never become a KeyPress.
struct KeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool isRepeat = false;

    [[nodiscard]] static KeyPress from(const QKeyEvent& e) {
        return {e.key(), e.modifiers(), e.text(), e.isAutoRepeat()};
    }

    [[nodiscard]] bool isBack() const { return TvKeys::isBack(key); }
    [[nodiscard]] bool isSelect() const { return TvKeys::isSelect(key); }
    [[nodiscard]] bool is(int k) const { return key == k; }
    // A key that types: printable text and no shortcut modifier (Return, Escape and the arrows
    // carry control characters or none).
    [[nodiscard]] bool isTyping() const {
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            return false;
        }
        return !text.isEmpty() &&
               std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
    }
};

// What a key table answers: the key was consumed, or it goes on (to a focused text field).
enum class KeyResult { Handled, Unhandled };
