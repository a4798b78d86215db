#pragma once

#include "core/ui/RecordListModel.h"
#include "core/ui/Screen.h"
#include "shared/widgets/DownloadProgressModel.h"
#include "features/playlist/ManagerLayout.h"
#include "features/playlist/PlaylistForm.h"
#include "features/playlist/SavedPlaylists.h"

#include <QStringList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

#include <optional>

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
    // The form's fields, by the names the key table and its tests use.
    using Field = PlaylistForm::Field;
    using enum PlaylistForm::Field;

    explicit AuthScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~AuthScreen() override;

    [[nodiscard]] RecordListModel* playlists() { return m_list->model(); }
    [[nodiscard]] DownloadProgressModel* progress() { return &m_progress; }
    [[nodiscard]] bool loading() const { return m_list->loading(); }
    [[nodiscard]] bool syncing() const { return m_list->syncing(); }
    [[nodiscard]] bool importing() const { return m_importing; }
    [[nodiscard]] QString pairingId() const { return m_list->pairingId(); }
    [[nodiscard]] QString pin() const { return m_list->pin(); }
    [[nodiscard]] QString playlistPage() const { return m_list->playlistPage(); }
    [[nodiscard]] int formTab() const { return m_form->tab(); }
    [[nodiscard]] QStringList fields() const { return m_form->fields(); }
    [[nodiscard]] QStringList fieldErrors() const { return m_form->fieldErrors(); }
    // The layout for the view's size (ManagerLayout).
    [[nodiscard]] bool wide() const { return m_layout->wide(); }
    void setWide(bool wide);
    [[nodiscard]] QString layoutMode() const { return m_layout->mode(); }
    Q_INVOKABLE void setViewSize(qreal width, qreal height, bool keyboardVisible) {
        m_layout->setViewSize(width, height, keyboardVisible);
    }
    [[nodiscard]] bool credentialsStacked() const { return m_layout->credentialsStacked(); }
    void setCredentialsStacked(bool stacked) { m_layout->setCredentialsStacked(stacked); }
    [[nodiscard]] QString dialog() const { return m_dialog; }
    [[nodiscard]] QString dialogText() const { return m_dialogText; }
    // While the form holds a saved playlist opened with edit: says which one saving updates.
    [[nodiscard]] QString editingNotice() const;
    [[nodiscard]] std::optional<qint64> editingId() const { return m_form->editingId(); }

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

signals:
    void changed();
    void fieldsChanged();
    void layoutChanged();

private:
    // The screen's own focus areas (the shared ones are in core/ui/FocusAreas.h), its dialogs,
    // and the kinds of its messages. The screen composes the form (PlaylistForm) and the list
    // (SavedPlaylists); its code is in AuthScreen.cpp (loading, sync, import follow-up, layout),
    // AuthScreenKeys.cpp and AuthScreenActions.cpp (save, open, edit, delete, dialogs).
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

    KeyResult handleBarKey(const KeyPress& key);
    KeyResult handleRowKey(const KeyPress& key);
    KeyResult handleTabKey(const KeyPress& key);
    KeyResult handleFieldKey(const KeyPress& key);
    KeyResult handleButtonKey(const KeyPress& key);
    void openFieldKeyboard(int field);
    void showDialog();

    void focusSyncWeb(bool fromBackButton = false);
    void focusAfterList();
    void followWide(bool wide);

    QCoro::Task<> runOpen(Record playlist);
    QCoro::Task<> finishOpen(Record playlist);
    QCoro::Task<> runDelete(Record playlist, int row);
    QCoro::Task<> runSync();
    QCoro::Task<> runSave();
    QCoro::Task<> onImportFinished(QString statusMessage, double progress);
    void onImportState();
    void closeDialog();

    PlaylistForm* m_form;
    SavedPlaylists* m_list;
    ManagerLayout* m_layout;
    DownloadProgressModel m_progress;
    bool m_importing = false;
    bool m_saving = false;
    QString m_dialog;
    QString m_dialogText;
    Record m_dialogPlaylist;
    int m_dialogRow = -1;
    QPointer<TvDialogModel> m_dialogModel;
    // Where focus returns when a dialog closes without acting.
    QString m_focusBeforeDialog;
    int m_indexBeforeDialog = 0;
};
