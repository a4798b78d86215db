#pragma once

#include "core/ui/KeyPress.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class TextFieldModel;

// The keyboard a remote types with: a grid of keys over the screen, moved by the arrows, OK
// presses the focused key. It types into whatever field opened it through a Target (insert at
// the caret, delete before it), so every text field of every screen uses the same keys.
//
// Layout: ten columns, the same on every opening so a user (and a script) learns where a key is:
//   letters                                  symbols
//   1 2 3 4 5 6 7 8 9 0                      1 2 3 4 5 6 7 8 9 0
//   a b c d e f g h i j                      : / . - _ @ ? = & %
//   k l m n o p q r s t                      ! # $ + * ( ) , ; ~
//   u v w x y z . - _ @                      ' " [ ] { } < > \ |
//   [Shift][#+=][ Space ][Delete ]           [   abc    ][ Space ][Delete ]
//   [http://][.com] : / [ Done  ]            [http://][.com] ^ ` [ Done  ]
// Wide keys span several columns. Up/Down keep the column a horizontal move chose, so passing
// through Space and back returns to the key it started from; arrows stop at the edges.
//
// Shift goes off -> once (the next letter is a capital) -> locked (capitals until pressed again)
// -> off. The page key switches letters and symbols and drops the shift.
//
// Keys while open (every key is kept: nothing behind the keyboard reacts):
//   arrows                  move (auto-repeat too)
//   OK (Select/Return/Enter) presses the focused key; held, only Delete repeats. Once the user
//                           typed on a real keyboard, Return/Enter is Done (that user's Enter).
//   Escape / Back / Exit    close; the text typed so far stays
//   Backspace / Delete      delete before the caret; Backspace on an empty field closes (remotes
//                           whose Back key sends Backspace)
//   keys with text          typed as they are: a real keyboard keeps working
// Done closes and then runs the target's `done` (the field's own "next" or "search").
class OnScreenKeyboard : public QObject {
    Q_OBJECT
    // Rows of keys of the current page: maps with label, icon, action, column, span.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY layoutChanged)
    Q_PROPERTY(QString page READ pageName NOTIFY layoutChanged)
    Q_PROPERTY(QString shift READ shiftName NOTIFY layoutChanged)
    Q_PROPERTY(int focusRow READ focusRow NOTIFY focusChanged)
    Q_PROPERTY(int focusKey READ focusKey NOTIFY focusChanged)
    Q_PROPERTY(int columns READ columns CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Screens open the keyboard")

public:
    enum class Page { Letters, Symbols };
    enum class Shift { Off, Once, Locked };
    enum class Action { Type, Shift, Page, Space, Delete, Done };

    struct Key {
        Action action = Action::Type;
        QString text; // what Type inserts (lower case for letters)
        int column = 0;
        int span = 1;
    };
    using Row = QList<Key>;

    // Where the keys go. `backspace` answers false when there was nothing to delete; `done`
    // (optional) runs after Done closed the keyboard.
    struct Target {
        std::function<void(const QString&)> insert;
        std::function<bool()> backspace;
        std::function<void()> done;
    };
    // A target typing at a field's caret.
    [[nodiscard]] static Target typingInto(TextFieldModel& field, std::function<void()> done = {});

    static constexpr int kColumns = 10;

    explicit OnScreenKeyboard(QObject* parent = nullptr);

    // Letters page, shift off, focus on "a".
    void open(Target target);
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }

    KeyResult handleKey(const KeyPress& key);
    // A pointer tap on a key does what OK on it does.
    Q_INVOKABLE void tap(int row, int key);

    [[nodiscard]] Page page() const { return m_page; }
    [[nodiscard]] Shift shift() const { return m_shift; }
    [[nodiscard]] QString pageName() const;
    [[nodiscard]] QString shiftName() const;
    [[nodiscard]] int focusRow() const { return m_row; }
    [[nodiscard]] int focusKey() const { return m_key; }
    [[nodiscard]] int columns() const { return kColumns; }
    [[nodiscard]] const QList<Row>& layout() const;
    [[nodiscard]] const Key& focusedKey() const;
    // What the key shows: its text (a capital while shifted), or the name of its action.
    [[nodiscard]] QString labelOf(const Key& key) const;
    [[nodiscard]] QVariantList rows() const;

signals:
    void layoutChanged();
    void focusChanged();
    // Once per close; `done` when it was the Done key.
    void closed(bool done);

private:
    void press(const Key& key);
    void type(const QString& text);
    void moveHorizontally(int direction);
    void moveVertically(int direction);
    void setFocus(int row, int key);
    void setPage(Page page);
    void setShift(Shift shift);
    void finish(bool done);
    [[nodiscard]] int keyAtColumn(int row, int column) const;

    Target m_target;
    bool m_open = false;
    bool m_typedDirectly = false;
    Page m_page = Page::Letters;
    Shift m_shift = Shift::Off;
    int m_row = 0;
    int m_key = 0;
    // The column vertical moves aim for: where the last horizontal move (or the opening) left it.
    int m_column = 0;
};
