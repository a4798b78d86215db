#pragma once

#include "core/ui/Screen.h"

#include <gtest/gtest.h>

// Types `text` on the screen's open on-screen keyboard as a remote does: arrows to each key
// (switching page and shifting when the character needs it) and OK. With `done`, Done last.
inline void typeOnScreenKeyboard(Screen* screen, const QString& text, bool done = false) {
    using K = OnScreenKeyboard;
    const auto key = [screen](int k) { screen->dispatchKey(KeyPress{k, Qt::NoModifier, {}}); };
    // Moves to the first key of the current page that `matches`; false when there is none.
    const auto moveTo = [&](const auto& matches) {
        OnScreenKeyboard* k = screen->keyboard();
        const auto& rows = k->layout();
        for (int r = 0; r < rows.size(); ++r) {
            for (int i = 0; i < rows[r].size(); ++i) {
                if (!matches(rows[r][i])) {
                    continue;
                }
                while (k->focusRow() != r) {
                    key(k->focusRow() < r ? Qt::Key_Down : Qt::Key_Up);
                }
                while (k->focusKey() != i) {
                    key(k->focusKey() < i ? Qt::Key_Right : Qt::Key_Left);
                }
                return true;
            }
        }
        return false;
    };
    const auto action = [](K::Action a) { return [a](const K::Key& k) { return k.action == a; }; };
    for (const QChar c : text) {
        ASSERT_NE(screen->keyboard(), nullptr) << "the keyboard closed before " << c.toLatin1();
        const QString lower = c.toLower();
        const auto typesIt = [&lower](const K::Key& k) {
            return k.action == K::Action::Type ? k.text == lower
                                               : k.action == K::Action::Space && lower == " ";
        };
        if (!moveTo(typesIt)) {
            ASSERT_TRUE(moveTo(action(K::Action::Page)));
            key(Qt::Key_Return);
            ASSERT_TRUE(moveTo(typesIt)) << "no key for " << c.toLatin1();
        }
        if (c.isUpper()) {
            ASSERT_TRUE(moveTo(action(K::Action::Shift)));
            key(Qt::Key_Return);
            moveTo(typesIt);
        }
        key(Qt::Key_Return);
    }
    if (done) {
        ASSERT_NE(screen->keyboard(), nullptr);
        moveTo(action(K::Action::Done));
        key(Qt::Key_Return);
    }
}
