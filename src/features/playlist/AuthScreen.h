#pragma once

#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "shared/widgets/DownloadProgressModel.h"

#include <QStringList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

class DatabaseHelper;

// The playlist manager: the saved playlists with their account status (open, edit, delete), the
// web-panel pairing identity with a manual sync, and the add form in the right column. While any
// import runs the whole screen is the download view and ignores Back.
//
// Focus areas: "back", "headerSync", "cardSync", "open"/"edit"/"delete" (index = row), "tab"
// (index = tab), "field" (index = Field), "clear", "save", and "dialog" (index = button) while a
// dialog is up.
class AuthScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(RecordListModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(DownloadProgressModel* progress READ progress CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(bool importing READ importing NOTIFY changed)
    Q_PROPERTY(QString pairingId READ pairingId NOTIFY changed)
    Q_PROPERTY(QString pin READ pin NOTIFY changed)
    Q_PROPERTY(QString playlistPage READ playlistPage NOTIFY changed)
    Q_PROPERTY(int formTab READ formTab NOTIFY changed)
    Q_PROPERTY(QStringList fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList fieldErrors READ fieldErrors NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(QString layoutMode READ layoutMode NOTIFY layoutChanged)
    Q_PROPERTY(
        bool credentialsStacked READ credentialsStacked WRITE setCredentialsStacked NOTIFY changed)
    Q_PROPERTY(QString dialog READ dialog NOTIFY changed)
    Q_PROPERTY(QString dialogText READ dialogText NOTIFY changed)
    Q_PROPERTY(QString editingNotice READ editingNotice NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    // The eight form fields, in the order the form lists them.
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

    static constexpr qint64 kRemoteDeleteWaitMs = 4000;

    explicit AuthScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~AuthScreen() override;

    [[nodiscard]] RecordListModel* playlists() { return &m_playlists; }
    [[nodiscard]] DownloadProgressModel* progress() { return &m_progress; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool syncing() const { return m_syncing; }
    [[nodiscard]] bool importing() const { return m_importing; }
    [[nodiscard]] QString pairingId() const { return m_pairingId; }
    [[nodiscard]] QString pin() const { return m_pin; }
    [[nodiscard]] QString playlistPage() const { return m_playlistPage; }
    [[nodiscard]] int formTab() const { return m_formTab; }
    [[nodiscard]] QStringList fields() const { return m_fields; }
    [[nodiscard]] QStringList fieldErrors() const { return m_fieldErrors; }
    [[nodiscard]] bool wide() const { return m_wide; }
    void setWide(bool wide);
    [[nodiscard]] QString layoutMode() const { return m_layoutMode; }
    // The view's size (and whether the on-screen keyboard takes part of it) decides the layout:
    // "wide" is the 1920 x 1080 canvas scaled to fit; "side" and "single" draw the same pieces
    // on a narrower canvas that fills the window's width, two columns side by side or one
    // column, form first.
    Q_INVOKABLE void setViewSize(qreal width, qreal height, bool keyboardVisible);
    [[nodiscard]] static QString layoutModeFor(qreal width, qreal height, bool keyboardVisible);
    [[nodiscard]] bool credentialsStacked() const { return m_credentialsStacked; }
    void setCredentialsStacked(bool stacked);
    [[nodiscard]] QString dialog() const { return m_dialog; }
    [[nodiscard]] QString dialogText() const { return m_dialogText; }
    // While the form holds a saved playlist opened with edit: says which one saving updates.
    [[nodiscard]] QString editingNotice() const;
    [[nodiscard]] std::optional<qint64> editingId() const { return m_editingId; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void setFieldText(int field, const QString& text);
    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void focusField(int field);
    Q_INVOKABLE void openPlaylist(int row);
    Q_INVOKABLE void editPlaylist(int row);
    Q_INVOKABLE void askDeletePlaylist(int row);
    Q_INVOKABLE void chooseDialogButton(int button);
    Q_INVOKABLE void clearFields();
    Q_INVOKABLE void savePlaylist();
    Q_INVOKABLE void manualSync();
    Q_INVOKABLE void goBack();

    // The status a warning from the check on open stands for.
    [[nodiscard]] static QString statusForWarning(const QString& warning);

signals:
    void changed();
    void fieldsChanged();
    void layoutChanged();

private:
    // The screen's own focus areas (the shared ones are in core/ui/FocusAreas.h), its dialogs,
    // and the kinds of its messages. The screen's code is in AuthScreen.cpp (loading, import
    // follow-up), AuthScreenKeys.cpp and AuthScreenActions.cpp (save, open, edit, delete).
    static inline const QString kHeaderSync = QStringLiteral("headerSync");
    static inline const QString kCardSync = QStringLiteral("cardSync");
    static inline const QString kOpen = QStringLiteral("open");
    static inline const QString kEdit = QStringLiteral("edit");
    static inline const QString kSave = QStringLiteral("save");
    static inline const QString kDialog = QStringLiteral("dialog");
    static inline const QString kDeleteDialog = QStringLiteral("delete");
    static inline const QString kWarningDialog = QStringLiteral("warning");
    static inline const QString kError = QStringLiteral("error");
    static inline const QString kSuccess = QStringLiteral("success");
    [[nodiscard]] static bool isRowArea(const QString& area);
    [[nodiscard]] static bool isGuide(int field) { return field == XtreamEpg || field == M3uEpg; }

    KeyResult handleBarKey(const KeyPress& key);
    KeyResult handleRowKey(const KeyPress& key);
    KeyResult handleTabKey(const KeyPress& key);
    KeyResult handleFieldKey(const KeyPress& key);
    KeyResult handleButtonKey(const KeyPress& key);
    void openFieldKeyboard(int field);
    void showDialog();

    void focusSyncWeb(bool fromBackButton = false);
    void focusFirstRowOr(const QString& area, int index);
    void focusAfterList();
    [[nodiscard]] int firstField() const;
    [[nodiscard]] int guideField() const;

    QCoro::Task<> loadList();
    QCoro::Task<> loadIdentity();
    QCoro::Task<> runOpen(Record playlist);
    QCoro::Task<> finishOpen(Record playlist);
    QCoro::Task<> runDelete(Record playlist, int row);
    QCoro::Task<> runSync();
    QCoro::Task<> _savePlaylist();
    // Saves the form onto the playlist being edited: its record in place, and its catalogue
    // downloaded again only when the address or the account changed.
    QCoro::Task<> saveEdit(Record before);
    void stopEditing();
    QCoro::Task<> onImportFinished(QString statusMessage, double progress);
    void onImportState();
    void rebuildRows();
    void setRowStatus(qint64 id, const QString& status);
    void closeDialog();
    [[nodiscard]] DatabaseHelper& db() const;

    RecordListModel m_playlists;
    DownloadProgressModel m_progress;
    RecordList m_records;
    bool m_loading = true;
    bool m_syncing = false;
    bool m_importing = false;
    std::optional<qint64> m_openedId;
    std::optional<qint64> m_checkingId;
    QString m_pairingId = QStringLiteral("...");
    QString m_pin = QStringLiteral("...");
    QString m_playlistPage;
    int m_formTab = 0;
    QStringList m_fields;
    QStringList m_fieldErrors;
    bool m_wide = true;
    QString m_layoutMode = QStringLiteral("wide");
    bool m_credentialsStacked = false;
    bool m_saving = false;
    // The playlist the form was filled from by edit, and the tab it was filled into.
    std::optional<qint64> m_editingId;
    int m_editingTab = 0;
    QString m_dialog;
    QString m_dialogText;
    Record m_dialogPlaylist;
    int m_dialogRow = -1;
    QPointer<TvDialogModel> m_dialogModel;
    // Where focus returns when a dialog closes without acting.
    QString m_focusBeforeDialog;
    int m_indexBeforeDialog = 0;
};
