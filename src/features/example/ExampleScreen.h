#pragma once

#include "core/ui/FocusListModel.h"
#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "core/ui/TextFieldModel.h"

#include <qcoro/qcorotask.h>

// A complete small screen to copy when writing a new one, built on the kit. It has three focus
// areas:
//
//   "search"  a text field (a TextFieldModel); typing goes to the field, OK opens the on-screen
//             keyboard, Down moves to the list
//   "list"    rows of records (a FocusListModel over them); Up/Down move, Up from the first row
//             returns to the search, Right goes to the button, Select opens the row
//   "button"  one action; Left returns to the list, Select runs it
//
// and Back leaves by the back rule. Its view (ExampleScreenView.qml) only binds to these
// properties and calls the Q_INVOKABLE actions on taps. New screens keep this shape: properties
// at the top, a key table in handleKey() with one small function per focus area, actions that a
// key and a tap share, and every coroutine started through run() so its errors reach a message.
//
// What it reaches outside itself is one Services struct. The route table builds the screen with
// the context alone, and that constructor fills the struct from the container (here: movies from
// the store); tests hand in a struct of their own. It is registered in no route of the app, only
// in its tests' tables: copy the folder to features/<area>/ and rename to start a new screen
// (docs/ARCHITECTURE.md, "Adding a screen").
class ExampleScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(RecordListModel* items READ items CONSTANT)
    Q_PROPERTY(FocusListModel* listFocus READ listFocus CONSTANT)
    Q_PROPERTY(TextFieldModel* search READ search CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    // What the screen reaches outside itself.
    struct Services {
        // The rows for a search text (empty: the rows the screen opens on). Unset: no rows.
        std::function<QCoro::Task<RecordList>(QString search)> rows;
    };

    // What the route table calls: the services from container().
    explicit ExampleScreen(const ScreenContext& context, QObject* parent = nullptr);
    ExampleScreen(const ScreenContext& context, Services services, QObject* parent = nullptr);

    [[nodiscard]] RecordListModel* items() { return &m_items; }
    [[nodiscard]] FocusListModel* listFocus() { return &m_listFocus; }
    [[nodiscard]] TextFieldModel* search() { return &m_search; }
    [[nodiscard]] QString searchText() const { return m_search.text(); }
    [[nodiscard]] QString status() const { return m_status; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    // The field reports every edit; the screen owns the text.
    Q_INVOKABLE void setSearchText(const QString& text);
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void runAction();

signals:
    void searchTextChanged();
    void statusChanged();

private:
    [[nodiscard]] static Services fromContainer(AppContainer& container);
    KeyResult handleSearchKey(const KeyPress& key);
    KeyResult handleListKey(const KeyPress& key);
    KeyResult handleButtonKey(const KeyPress& key);
    void focusList(int row);
    void reload();
    QCoro::Task<> loadRows();
    QCoro::Task<> openAndReload(Record record);
    void setStatus(const QString& status);

    Services m_services;
    RecordListModel m_items{{QStringLiteral("id"), QStringLiteral("name")}};
    FocusListModel m_listFocus;
    TextFieldModel m_search;
    QString m_status;
    Clock::TimerId m_debounce = 0;
};
