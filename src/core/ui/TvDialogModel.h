#pragma once

#include "core/ui/KeyPress.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// A remote-friendly dialog: a frame (`_TvDialogWrapper`: icon, title, subtitle, an optional
// message and an optional custom body) over rows of five kinds, in layout order:
//
//   option  `_TvDialogOptionRow`    a value chosen among options with Left/Right
//   card    `_TvDialogOptionCard`   a radio-style choice
//   switch  `_TvDialogSwitchRow`    an on/off row
//   tile    `_TvClearActionTile`    an action with an icon and a chevron
//   button  `_TvDialogButton`       a labelled button (plain, secondary or destructive)
//
// The model owns the dialog's focus and key table, so a screen that opens a dialog writes no
// key handling for it: Screen::openDialog() puts it on top and every key reaches it first.
//
// Keys (key-down; the option and switch rows also take auto-repeat):
//   back keys            close the dialog (unless it is not dismissible: then nothing)
//   Up / Down            previous / next row in layout order, stopping at the ends
//   Left / Right         option row: previous / next option; switch row: toggle; buttons laid
//                        out in one line (buttonsInRow): previous / next button
//   select keys          option row: next option; card and tile: their tap; switch: toggle;
//                        button: its press when it has one (a disabled button still takes the key);
//                        text row: asks for the on-screen keyboard (keyboardRequested)
// Every other key is kept too: nothing behind a dialog reacts while it is up.
//
// Rows never change their own value: a choice is reported through the row's callback and the
// caller stores it and writes the new value back (setOptionValue, setSwitchValue, setSelected).
class TvDialogModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    // "accent" (the default) or "error": the colour of the header's icon tile.
    Q_PROPERTY(QString tone READ tone WRITE setTone NOTIFY toneChanged)
    // Plain text between the header and the rows, empty for none.
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    // A custom body drawn above the rows (a progress view, a figure): the QML file and the
    // object it is given as its `model` property.
    Q_PROPERTY(QUrl bodyView READ bodyView WRITE setBodyView NOTIFY bodyViewChanged)
    Q_PROPERTY(QObject* bodyModel READ bodyModel WRITE setBodyModel NOTIFY bodyModelChanged)
    // The card's width on the design canvas.
    Q_PROPERTY(int cardWidth READ cardWidth WRITE setCardWidth NOTIFY cardWidthChanged)
    Q_PROPERTY(bool dismissible READ dismissible WRITE setDismissible NOTIFY dismissibleChanged)
    Q_PROPERTY(bool buttonsInRow READ buttonsInRow WRITE setButtonsInRow NOTIFY buttonsInRowChanged)
    Q_PROPERTY(int focusIndex READ focusIndex NOTIFY focusIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY closed)
    QML_ELEMENT
    QML_UNCREATABLE("Screens open dialogs")

public:
    enum class Kind { Option, Card, Switch, Tile, Button, Text };
    enum class ButtonStyle { Primary, Secondary, Destructive };
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        IconRole,
        ValueRole,
        CheckedRole,
        EnabledRole,
        SecondaryRole,
        DestructiveRole,
    };

    explicit TvDialogModel(const QString& title = {}, QObject* parent = nullptr);
    ~TvDialogModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    [[nodiscard]] QString icon() const { return m_icon; }
    [[nodiscard]] QString tone() const { return m_tone; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QUrl bodyView() const { return m_bodyView; }
    [[nodiscard]] QObject* bodyModel() const { return m_bodyModel; }
    [[nodiscard]] int cardWidth() const { return m_cardWidth; }
    [[nodiscard]] bool dismissible() const { return m_dismissible; }
    [[nodiscard]] bool buttonsInRow() const { return m_buttonsInRow; }
    [[nodiscard]] int focusIndex() const { return m_focus; }
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] bool isOpen() const { return m_open; }

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setIcon(const QString& icon);
    void setTone(const QString& tone);
    void setMessage(const QString& message);
    void setBodyView(const QUrl& view);
    void setBodyModel(QObject* model);
    void setCardWidth(int width);
    void setDismissible(bool dismissible);
    void setButtonsInRow(bool inRow);

    // Each returns the new row's index. `autofocus` rows take the focus when added (the first
    // row always has it until another asks).
    int addOptionRow(const QString& title, const QString& subtitle, const QString& currentValue,
                     const QStringList& options, std::function<void(const QString&)> onChanged,
                     bool autofocus = false);
    int addOptionCard(const QString& title, const QString& subtitle, bool isSelected,
                      std::function<void()> onTap, bool autofocus = false);
    // Without `onChanged` the switch is shown disabled and ignores its keys.
    int addSwitchRow(const QString& title, const QString& subtitle, bool value,
                     std::function<void(bool)> onChanged);
    int addClearActionTile(const QString& icon, const QString& title, const QString& subtitle,
                           std::function<void()> onTap, bool autofocus = false);
    // A line of text typed on a keyboard while the row has the focus (Backspace deletes the last
    // character), or on the on-screen keyboard that OK opens; `onEdited` gets the whole text
    // after each change. Without it the row is shown disabled.
    int addTextRow(const QString& title, const QString& subtitle, const QString& text,
                   std::function<void(const QString&)> onEdited, bool autofocus = false);
    // Without `onPressed` the button is shown disabled; it still takes the select key.
    int addButton(const QString& label, std::function<void()> onPressed,
                  ButtonStyle style = ButtonStyle::Primary, bool autofocus = false);

    // An option row's value, or a text row's text.
    void setOptionValue(int row, const QString& value);
    // A text row holding a secret (an API key): the view gets it masked but for its last four
    // characters; the callbacks still get the text as typed.
    void setSecret(int row);
    void setSwitchValue(int row, bool value);
    void setSelected(int row, bool selected);
    void setRowTitle(int row, const QString& title);
    void setButtonPressed(int row, std::function<void()> onPressed);
    void setFocusIndex(int row);

    // The option row's step: the option `direction` places after `currentValue` (before it for
    // a negative direction), going round the ends; a value not among the options counts as
    // sitting just before the first. Nothing for an empty list.
    [[nodiscard]] static std::optional<int> cycledOption(const QStringList& options,
                                                   const QString& currentValue, int direction);

    // Typing on a text row from the on-screen keyboard: appends `text`, or deletes the last
    // character (false when there was none).
    void typeText(int row, const QString& text);
    bool eraseText(int row);

    // The dialog's key table; every key is handled while the dialog is open.
    virtual KeyResult handleKey(const KeyPress& key);

    // A pointer tap on a row does what select does.
    Q_INVOKABLE void tap(int row);
    // Closes the dialog (the close button, the barrier, Back); `result` travels with closed().
    Q_INVOKABLE void close(const QVariant& result = {});

signals:
    void titleChanged();
    void subtitleChanged();
    void iconChanged();
    void toneChanged();
    void messageChanged();
    void bodyViewChanged();
    void bodyModelChanged();
    void cardWidthChanged();
    void dismissibleChanged();
    void buttonsInRowChanged();
    void focusIndexChanged();
    void countChanged();
    // Once, when the dialog goes away.
    void closed(const QVariant& result);
    // OK on an enabled text row: the screen opens its keyboard on it.
    void keyboardRequested(int row);

private:
    struct Row {
        Kind kind = Kind::Button;
        QString title;
        QString subtitle;
        QString icon;
        QString value;
        QStringList options;
        bool checked = false;
        bool secret = false;
        ButtonStyle style = ButtonStyle::Primary;
        std::function<void(const QString&)> onChoose;
        std::function<void(bool)> onToggle;
        std::function<void()> onActivate;
    };

    int append(Row row, bool autofocus);
    void rowChanged(int row, const QList<int>& roles);
    void activate(int row);
    void cycle(int row, int direction);
    void toggle(int row);
    // Typing on a text row; false when the key is not typing.
    bool edit(int row, const KeyPress& key);
    void moveVertically(int direction);
    [[nodiscard]] bool isButtonLine(int row) const;

    QList<Row> m_rows;
    QString m_title;
    QString m_subtitle;
    QString m_icon;
    QString m_tone = QStringLiteral("accent");
    QString m_message;
    QUrl m_bodyView;
    QPointer<QObject> m_bodyModel;
    int m_cardWidth = 640;
    bool m_dismissible = true;
    bool m_buttonsInRow = false;
    bool m_hasAutofocus = false;
    int m_focus = 0;
    bool m_open = true;
};
