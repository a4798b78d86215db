#pragma once

#include "core/ui/OnScreenKeyboard.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AppContainer;

// The manager's add form: an Xtream tab and an M3U tab, their fields with the errors of the
// last save, and the playlist it was filled from by edit. Saving adds the playlist the shown
// tab describes (imported, made current and sent to the web panel), or updates the edited one.
class PlaylistForm : public QObject {
    Q_OBJECT
public:
    // The eight fields, in the order the form lists them.
    enum Field {
        XtreamName,
        XtreamServer,
        XtreamUser,
        XtreamPassword,
        XtreamEpg,
        M3uName,
        M3uUrl,
        M3uEpg,
        FieldCount
    };
    Q_ENUM(Field)

    // The fields around one, for moving between them with the arrows: -1 above means the tabs,
    // -1 below the buttons; `left`/`right` -1 means no field there (left leads to the list).
    struct Neighbours {
        int up = -1;
        int down = -1;
        int left = -1;
        int right = -1;
    };
    // `sideBySide`: user name and password share a row.
    [[nodiscard]] static Neighbours neighboursOf(int field, bool sideBySide);
    [[nodiscard]] static bool isGuide(int field) { return field == XtreamEpg || field == M3uEpg; }
    [[nodiscard]] static bool isName(int field) { return field == XtreamName || field == M3uName; }
    [[nodiscard]] static int tabOf(int field) { return field >= M3uName ? 1 : 0; }

    // How a save ended: `error` is what to tell the user when it failed; `editedId` is set when
    // it updated a saved playlist rather than adding one.
    struct SaveResult {
        bool ok = false;
        QString error;
        std::optional<qint64> editedId;
        QString name;

        static SaveResult failure(QString error) { return {false, std::move(error), {}, {}}; }
        static SaveResult success(QString name, std::optional<qint64> editedId = std::nullopt) {
            return {true, {}, editedId, std::move(name)};
        }
    };

    explicit PlaylistForm(QObject* parent = nullptr);

    [[nodiscard]] const QStringList& fields() const { return m_fields; }
    [[nodiscard]] const QStringList& fieldErrors() const { return m_fieldErrors; }
    [[nodiscard]] QString text(int field) const { return m_fields.value(field); }
    [[nodiscard]] int tab() const { return m_tab; }
    [[nodiscard]] int firstField() const { return m_tab == 0 ? XtreamName : M3uName; }
    [[nodiscard]] int guideField() const { return m_tab == 0 ? XtreamEpg : M3uEpg; }

    void setFieldText(int field, const QString& text);
    // The on-screen keyboard's typing into a field: letters at its end, Backspace from its end.
    [[nodiscard]] OnScreenKeyboard::Target typingInto(int field, std::function<void()> done);
    void selectTab(int tab);
    void clear();
    // Marks the shown tab's empty required fields; true when there is none.
    bool validate();

    // Fills the tab of the playlist's kind from its record; saving then updates it.
    void fillFrom(const Record& playlist);
    // The playlist edit filled the form from, whichever tab is shown.
    [[nodiscard]] std::optional<qint64> editingId() const { return m_editingId; }
    // The same, while the shown tab is the one it filled: the playlist a save updates.
    [[nodiscard]] std::optional<qint64> savesOnto() const;
    void stopEditing();

    // Adds the playlist the shown tab describes, or updates `editing` (the record savesOnto()
    // names). What a save must finish (making the playlist current, telling the panel, storing
    // the edit) happens even when the form is gone by then.
    QCoro::Task<SaveResult> save(AppContainer& container, std::optional<Record> editing);

signals:
    void changed();
    void fieldsChanged();

private:
    // The shown tab's fields, trimmed.
    struct Entry {
        bool xtream = true;
        QString name;
        QString url;
        QString username;
        QString password;
        QString epgUrl;
    };
    [[nodiscard]] Entry entry() const;
    static QCoro::Task<SaveResult> add(AppContainer& container, Entry entry);
    // Saves onto the playlist being edited: its record in place, and its catalogue downloaded
    // again only when the address or the account changed.
    static QCoro::Task<SaveResult> update(AppContainer& container, Entry entry, Record before);

    QStringList m_fields;
    QStringList m_fieldErrors;
    int m_tab = 0;
    // The playlist the form was filled from by edit, and the tab it was filled into.
    std::optional<qint64> m_editingId;
    int m_editingTab = 0;
};
