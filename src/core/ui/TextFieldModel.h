#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text of an on-screen field with its caret and selection, owned by the screen so that the
// editing rules are C++ and testable. The view's TextInput mirrors it both ways: it reports what
// the user typed or selected through setText()/setSelection(), and follows text/cursorPosition.
//
// A selection exists when selectionStart < selectionEnd; otherwise both equal the caret.
//
// The deleting rule of the search fields (backspace()): a selection goes as a whole and the
// caret lands where it began; otherwise the character before the caret goes; with the caret at
// the very start the last character goes instead (a remote's Delete key on a field the user never
// placed a caret in still shortens the query) and the caret moves to the end. deleteForward() is
// the desktop Delete: the selection, or the character after the caret.
//
// Caret moves return false at the edges (Left at the start, Right at the end) so a screen can let
// the arrow leave the field.
class TextFieldModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionStartChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionEndChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY textChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    explicit TextFieldModel(QObject* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] int cursorPosition() const { return m_cursor; }
    [[nodiscard]] int selectionStart() const { return m_selectionStart; }
    [[nodiscard]] int selectionEnd() const { return m_selectionEnd; }
    [[nodiscard]] bool isEmpty() const { return m_text.isEmpty(); }
    [[nodiscard]] bool hasSelection() const { return m_selectionStart < m_selectionEnd; }

    // Replaces the text; the caret goes to `cursor` (the end when negative), the selection is
    // dropped. The view calls this on every edit it made.
    Q_INVOKABLE void setText(const QString& text, int cursor = -1);
    // The view reports caret and selection moves; out-of-range values are clamped.
    Q_INVOKABLE void setSelection(int cursor, int selectionStart, int selectionEnd);
    Q_INVOKABLE void clear() { setText(QString(), 0); }

    // Types `text` at the caret, replacing the selection.
    void insert(const QString& text);
    // Return false when there was nothing to delete.
    bool backspace();
    bool deleteForward();
    // A selection collapses to its start (Left) or end (Right) first.
    bool moveLeft();
    bool moveRight();
    bool moveHome();
    bool moveEnd();
    [[nodiscard]] bool atStart() const { return m_cursor == 0 && !hasSelection(); }
    [[nodiscard]] bool atEnd() const { return m_cursor == m_text.size() && !hasSelection(); }

signals:
    // Every change of the text, whoever made it; screens debounce searches on it.
    void textChanged();
    void cursorPositionChanged();
    void selectionStartChanged();
    void selectionEndChanged();

private:
    void apply(const QString& text, int cursor, int selectionStart, int selectionEnd);

    QString m_text;
    int m_cursor = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};
