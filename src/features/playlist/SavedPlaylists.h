#pragma once

#include "core/ui/RecordListModel.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class AppContainer;
class Clock;
class Screen;

// The manager's saved playlists: the rows as the list shows them (name, kind, the one that is
// open, the one being checked, the account's status chip), and what is done to them: reading
// them, checking an account before opening it, opening, deleting (here and on the web panel)
// and syncing with the web panel. It lives on its screen, and what it would do once that screen
// has left is not done.
class SavedPlaylists : public QObject {
    Q_OBJECT
public:
    // How long a delete waits for the web panel before it goes on without it.
    static constexpr qint64 kRemoteDeleteWaitMs = 4000;

    SavedPlaylists(AppContainer& container, Clock& clock, Screen& owner);

    [[nodiscard]] RecordListModel* model() { return &m_model; }
    [[nodiscard]] const RecordList& records() const { return m_records; }
    [[nodiscard]] int size() const { return static_cast<int>(m_records.size()); }
    [[nodiscard]] bool isEmpty() const { return m_records.isEmpty(); }
    [[nodiscard]] std::optional<Record> find(qint64 id) const;
    // The row of the playlist, -1 when it is not listed.
    [[nodiscard]] int rowOf(qint64 id) const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool syncing() const { return m_syncing; }
    [[nodiscard]] bool checking() const { return m_checkingId.has_value(); }

    // Reads the list and the open playlist, then asks the providers of rows without a status.
    QCoro::Task<> load();
    // The device's pairing with the web panel (its id and PIN, "..." until read), the panel page
    // of its playlists; read, then the list again.
    [[nodiscard]] QString pairingId() const { return m_pairingId; }
    [[nodiscard]] QString pin() const { return m_pin; }
    [[nodiscard]] QString playlistPage() const { return m_playlistPage; }
    QCoro::Task<> loadPairing();
    // A status learnt for a playlist (its chip follows).
    void setStatus(qint64 id, const QString& status);

    // The status a warning from the check on open stands for.
    [[nodiscard]] static QString statusForWarning(const QString& warning);
    // Checks the playlist's account before it is opened: the row shows the check meanwhile, and
    // a warning's status is stored. The warning, or none.
    QCoro::Task<std::optional<QString>> check(Record playlist);
    // Makes the playlist the open one and announces the new catalogue; why it failed, or none.
    QCoro::Task<std::optional<QString>> open(Record playlist);
    // Switches to the playlist the store holds as active (an import elsewhere may have added it).
    QCoro::Task<> openStoredActive();
    // Takes a row away at once, before its playlist is deleted.
    void removeRow(qint64 id);
    // Deletes the playlist from the store and the web panel (waiting for the panel
    // kRemoteDeleteWaitMs at most), announces it and reads the list again.
    QCoro::Task<> remove(Record playlist);

    // The web panel sync a user asked for, and how it went: a failure says why.
    struct SyncOutcome {
        QString text;
        bool failed = false;
    };
    QCoro::Task<SyncOutcome> sync();

signals:
    void changed();

private:
    void rebuildRows();

    AppContainer& m_container;
    Clock& m_clock;
    Screen* m_owner;
    RecordListModel m_model;
    RecordList m_records;
    QString m_pairingId = QStringLiteral("...");
    QString m_pin = QStringLiteral("...");
    QString m_playlistPage;
    bool m_loading = true;
    bool m_syncing = false;
    std::optional<qint64> m_openedId;
    std::optional<qint64> m_checkingId;
};
