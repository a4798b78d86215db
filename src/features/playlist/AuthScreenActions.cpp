// What the manager does with a playlist: save the form, open, edit and delete a row.
#include "features/playlist/AuthScreen.h"

#include "core/database/StorageError.h"
#include "core/router/RouteCompletion.h"
#include "core/services/LumoraApiService.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/ui/FocusAreas.h"
#include "core/app/StoreAccess.h"
#include "core/utils/LogCategories.h"
#include "core/app/ActivePlaylistNotifier.h"
#include "features/playlist/PlaylistAccountStatusService.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "features/playlist/PlaylistManagerTexts.h"
#include "core/router/RoutePaths.h"

#include <QDebug>

#include <memory>

namespace {
using focusarea::kDelete;
using focusarea::kField;
} // namespace

// ---------------------------------------------------------------------------------------------
// Form

void AuthScreen::setFieldText(int field, const QString& text) {
    if (field < 0 || field >= FieldCount || m_fields[field] == text) {
        return;
    }
    m_fields[field] = text;
    emit fieldsChanged();
}

void AuthScreen::selectTab(int tab) {
    tab = tab == 1 ? 1 : 0;
    if (m_formTab != tab) {
        m_formTab = tab;
        emit changed();
    }
}

void AuthScreen::focusField(int field) {
    if (field >= 0 && field < FieldCount && !m_importing) {
        selectTab(field >= M3uName ? 1 : 0);
        setFocus(kField, field);
    }
}

void AuthScreen::clearFields() {
    stopEditing();
    m_fields = QStringList(FieldCount);
    m_fieldErrors = QStringList(FieldCount);
    emit fieldsChanged();
    emit changed();
}

void AuthScreen::savePlaylist() {
    if (m_saving || m_importing) {
        return;
    }
    QList<int> required;
    if (m_formTab == 0) {
        required = {XtreamName, XtreamServer, XtreamUser, XtreamPassword};
    } else {
        required = {M3uName, M3uUrl};
    }
    QStringList errors(FieldCount);
    bool valid = true;
    for (const int f : required) {
        if (m_fields[f].trimmed().isEmpty()) {
            errors[f] = playlisttexts::kRequired;
            valid = false;
        }
    }
    m_fieldErrors = errors;
    emit changed();
    if (valid) {
        _savePlaylist();
    }
}

QString AuthScreen::editingNotice() const {
    if (!m_editingId || m_editingTab != m_formTab) {
        return {};
    }
    for (const Record& r : m_records) {
        if (record::intOf(r, QStringLiteral("id")) == *m_editingId) {
            return playlisttexts::editingNotice(
                record::nonBlankTextOf(r, QStringLiteral("name"), playlisttexts::kPlaylist));
        }
    }
    return {};
}

void AuthScreen::stopEditing() {
    if (m_editingId) {
        m_editingId.reset();
        emit changed();
    }
}

QCoro::Task<> AuthScreen::_savePlaylist() {
    // The form filled by edit saves onto that playlist; its other tab describes another one.
    if (m_editingId && m_editingTab == m_formTab) {
        for (const Record& r : m_records) {
            if (record::intOf(r, QStringLiteral("id")) == *m_editingId) {
                auto save = saveEdit(r);
                co_await std::move(save);
                co_return;
            }
        }
        stopEditing(); // gone meanwhile (deleted, or removed by a sync): the form adds it again
    }
    m_saving = true;
    const auto alive = aliveGuard();
    const bool xtream = m_formTab == 0;
    const QString name = m_fields[xtream ? XtreamName : M3uName].trimmed();
    const QString url = m_fields[xtream ? XtreamServer : M3uUrl].trimmed();
    const QString username = xtream ? m_fields[XtreamUser].trimmed() : QString();
    const QString password = xtream ? m_fields[XtreamPassword].trimmed() : QString();
    const QString epgUrl = m_fields[xtream ? XtreamEpg : M3uEpg].trimmed();
    // Held here: the container may hand out a fresh holder while this runs.
    AppContainer& c = container();
    auto& importer = c.get<PlaylistImportNotifier>();
    auto& store = c.get<StoreAccess>().db();
    auto& active = c.get<ActivePlaylistNotifier>();
    auto& api = c.get<LumoraApiService>();

    bool ok = false;
    if (xtream) {
        auto run = importer.importXtream(name, username, password, url, epgUrl);
        ok = co_await std::move(run);
    } else {
        auto run = importer.importM3u(name, url, epgUrl);
        ok = co_await std::move(run);
    }
    if (!ok) {
        if (alive) {
            m_saving = false;
            const QString status = importer.state().statusMessage;
            showMessage(status.isEmpty() ? playlisttexts::kImportFailed : status, kError, 5000);
        }
        co_return;
    }
    // The playlist exists now: making it current and telling the panel happen even when the
    // screen has already left, so neither is lost. A playlist just added is the one the user
    // wants to watch, whichever was current before.
    const std::optional<qint64> added = importer.lastImportedPlaylistId();
    try {
        if (added) {
            container().get<PlaylistAccountStatusService>().noteReached(*added);
            auto sw = active.switchPlaylist(*added);
            co_await std::move(sw);
        } else {
            auto readActive = store.getActivePlaylist();
            const std::optional<Record> current = co_await std::move(readActive);
            if (current) {
                auto sw = active.switchPlaylist(record::intOf(*current, QStringLiteral("id")));
                co_await std::move(sw);
            }
        }
        const Record copy{
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), xtream ? QStringLiteral("xtream") : QStringLiteral("m3u")},
            {QStringLiteral("url"), url},
            {QStringLiteral("username"), username},
            {QStringLiteral("password"), password},
            {QStringLiteral("epg_url"), epgUrl}};
        auto remote = api.addPlaylistRemote(copy, added);
        co_await std::move(remote);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote()
            << "[Lumora] could not make the new playlist current:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    m_saving = false;
    clearFields();
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    auto reload = loadList();
    co_await std::move(reload);
    if (alive) {
        router().go(routes::kHome);
    }
}

QCoro::Task<> AuthScreen::saveEdit(Record before) {
    m_saving = true;
    const auto alive = aliveGuard();
    const qint64 id = record::intOf(before, QStringLiteral("id"));
    const bool xtream = m_formTab == 0;
    const QString name = m_fields[xtream ? XtreamName : M3uName].trimmed();
    const QString typed = m_fields[xtream ? XtreamServer : M3uUrl].trimmed();
    // Stored the way an import stores it, so that an unchanged address compares equal.
    const QString url = xtream ? PlaylistImportNotifier::_cleanBaseUrl(typed) : typed;
    const QString username = xtream ? m_fields[XtreamUser].trimmed() : QString();
    const QString password = xtream ? m_fields[XtreamPassword].trimmed() : QString();
    const QString epgUrl = m_fields[xtream ? XtreamEpg : M3uEpg].trimmed();
    const QString type = xtream ? QStringLiteral("Xtream") : QStringLiteral("M3U");
    const auto was = [&before](const char* key) {
        return record::textOf(before, QString::fromLatin1(key)).trimmed();
    };
    const bool addressChanged = was("type").compare(type, Qt::CaseInsensitive) != 0 ||
                                was("url") != url || was("username") != username ||
                                was("password") != password;
    const bool guideChanged = was("epg_url") != epgUrl;
    Record fields{{QStringLiteral("name"), name},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("url"), url},
                  {QStringLiteral("username"), username},
                  {QStringLiteral("password"), password},
                  {QStringLiteral("epg_url"), epgUrl.isEmpty() ? QVariant() : QVariant(epgUrl)}};

    AppContainer& c = container();
    auto& importer = c.get<PlaylistImportNotifier>();
    auto& store = c.get<StoreAccess>().db();
    auto& active = c.get<ActivePlaylistNotifier>();
    try {
        if (addressChanged) {
            qCInfo(lcManager).noquote()
                << "[Manager] playlist" << id << "edited: new address, downloading its catalogue";
            // The refresh keeps the playlist's id (hidden categories, the panel's link) and puts
            // favourites and progress back onto the new rows; the record takes the new address
            // only once that catalogue is in.
            Record target = before;
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
                target.insert(it.key(), it.value());
            }
            auto refresh = importer.refreshPlaylist(target);
            const bool ok = co_await std::move(refresh);
            if (!ok) {
                // The new account's check may have stored its expiry before the download failed.
                auto restore = store.updatePlaylist(
                    id, {{QStringLiteral("exp_date"), before.value(QStringLiteral("exp_date"))}});
                co_await std::move(restore);
                if (alive) {
                    m_saving = false;
                    const QString status = importer.state().statusMessage;
                    showMessage(status.isEmpty() ? playlisttexts::kImportFailed : status, kError,
                                5000);
                }
                co_return;
            }
            auto reread = store.getPlaylist(id);
            const std::optional<Record> after = co_await std::move(reread);
            // A status learnt for the old address says nothing about the new one: asked again.
            // A plain link's refresh stored the status of its new list from that very download.
            const bool statusFromRefresh =
                !xtream && !PlaylistAccountStatusService::xtreamAccountOf(target);
            if (!statusFromRefresh && after &&
                after->value(QStringLiteral("exp_date")) == before.value(QStringLiteral("exp_date"))) {
                fields.insert(QStringLiteral("exp_date"), QVariant());
            }
        } else {
            qCInfo(lcManager).noquote() << "[Manager] playlist" << id << "edited in place";
        }
        auto write = store.updatePlaylist(id, fields);
        co_await std::move(write);
        if (guideChanged) {
            auto guide = importer.applyGuideAddress(epgUrl);
            co_await std::move(guide);
        }
        if (addressChanged) {
            c.get<CatalogueEvents>().announce(CatalogueEvents::Change::Updated);
        }
        auto reload = active.reload();
        co_await std::move(reload);
    } catch (const StorageError& e) {
        if (alive) {
            m_saving = false;
            showMessage(e.message(), kError, 5000);
        }
        co_return;
    }
    if (!alive) {
        co_return;
    }
    m_saving = false;
    clearFields();
    auto load = loadList();
    co_await std::move(load);
    if (!alive) {
        co_return;
    }
    for (int i = 0; i < m_records.size(); ++i) {
        if (record::intOf(m_records[i], QStringLiteral("id")) == id) {
            setFocus(kOpen, i);
        }
    }
    showMessage(playlisttexts::updated(name), kSuccess, 2000);
}

// ---------------------------------------------------------------------------------------------
// Open, edit, delete

QString AuthScreen::statusForWarning(const QString& warning) {
    if (warning.contains(QStringLiteral("403")) || warning.contains(QStringLiteral("expired")) ||
        warning.contains(QStringLiteral("401"))) {
        return playlisttexts::kExpiredBlocked;
    }
    if (warning.contains(QStringLiteral("404"))) {
        return playlisttexts::kNotFound;
    }
    return playlisttexts::kInactive;
}

void AuthScreen::openPlaylist(int row) {
    if (row < 0 || row >= m_records.size() || m_checkingId || m_importing) {
        return;
    }
    setFocus(kOpen, row);
    runOpen(m_records[row]);
}

QCoro::Task<> AuthScreen::runOpen(Record playlist) {
    const auto alive = aliveGuard();
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    m_checkingId = id;
    rebuildRows();
    auto check = container().get<PlaylistAccountStatusService>()._validatePlaylistAccount(playlist);
    const std::optional<QString> warning = co_await std::move(check);
    if (!alive) {
        co_return;
    }
    m_checkingId.reset();
    rebuildRows();
    if (!warning) {
        auto finish = finishOpen(playlist);
        co_await std::move(finish);
        co_return;
    }
    const QString status = statusForWarning(*warning);
    db().updatePlaylistExpDate(id, status);
    setRowStatus(id, status);
    qCInfo(lcManager).noquote() << "[Manager] account warning for playlist" << id << "->" << status;
    m_dialog = kWarningDialog;
    m_dialogText = playlisttexts::warningText(
        record::nonBlankTextOf(playlist, QStringLiteral("name"), playlisttexts::kPlaylist),
        *warning);
    m_dialogPlaylist = playlist;
    m_focusBeforeDialog = focusArea();
    m_indexBeforeDialog = focusIndex();
    showDialog();
}

QCoro::Task<> AuthScreen::finishOpen(Record playlist) {
    const auto alive = aliveGuard();
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    auto& active = container().get<ActivePlaylistNotifier>();
    try {
        auto sw = active.switchPlaylist(id);
        co_await std::move(sw);
    } catch (const StorageError& e) {
        if (alive) {
            showMessage(e.message(), kError, 4000);
        }
        co_return;
    }
    if (!alive) {
        co_return;
    }
    m_openedId = id;
    rebuildRows();
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    active.leaveNotice(playlisttexts::switchedTo(
        record::nonBlankTextOf(playlist, QStringLiteral("name"), playlisttexts::kPlaylist)));
    navigateBack();
}

void AuthScreen::editPlaylist(int row) {
    if (row < 0 || row >= m_records.size() || m_importing) {
        return;
    }
    const Record& r = m_records[row];
    const bool xtream = record::textOf(r, QStringLiteral("type")) == QStringLiteral("Xtream");
    const auto text = [&r](const char* key) { return record::textOf(r, QString::fromLatin1(key)); };
    selectTab(xtream ? 0 : 1);
    if (xtream) {
        m_fields[XtreamName] = text("name");
        m_fields[XtreamServer] = text("url");
        m_fields[XtreamUser] = text("username");
        m_fields[XtreamPassword] = text("password");
        m_fields[XtreamEpg] = text("epg_url");
    } else {
        m_fields[M3uName] = text("name");
        m_fields[M3uUrl] = text("url");
        m_fields[M3uEpg] = text("epg_url");
    }
    m_fieldErrors = QStringList(FieldCount);
    m_editingId = record::intOf(r, QStringLiteral("id"));
    m_editingTab = xtream ? 0 : 1;
    emit fieldsChanged();
    emit changed();
    setFocus(kField, xtream ? XtreamName : M3uName);
}

void AuthScreen::askDeletePlaylist(int row) {
    if (row < 0 || row >= m_records.size() || m_importing) {
        return;
    }
    m_focusBeforeDialog = kDelete;
    m_indexBeforeDialog = row;
    m_dialog = kDeleteDialog;
    m_dialogPlaylist = m_records[row];
    m_dialogRow = row;
    m_dialogText = playlisttexts::deleteQuestion(
        record::nonBlankTextOf(m_dialogPlaylist, QStringLiteral("name"), playlisttexts::kPlaylist));
    showDialog();
}

void AuthScreen::showDialog() {
    const bool isDelete = m_dialog == kDeleteDialog;
    auto dialog = std::make_unique<TvDialogModel>(isDelete ? playlisttexts::kDeleteTitle
                                                           : playlisttexts::kWarningTitle);
    dialog->setIcon(isDelete ? QStringLiteral("delete") : QStringLiteral("warning"));
    dialog->setTone(isDelete ? QStringLiteral("error") : QStringLiteral("accent"));
    dialog->setMessage(m_dialogText);
    dialog->setCardWidth(760);
    using Style = TvDialogModel::ButtonStyle;
    const auto choose = [this](int button) {
        return [this, button] { chooseDialogButton(button); };
    };
    if (isDelete) {
        // One above the other, the delete first.
        dialog->addButton(playlisttexts::kDeleteButton, choose(0), Style::Destructive);
        dialog->addButton(playlisttexts::kCancel, choose(1), Style::Secondary);
    } else {
        dialog->setButtonsInRow(true);
        dialog->addButton(playlisttexts::kCancel, choose(0), Style::Secondary);
        dialog->addButton(playlisttexts::kEditAccount, choose(1), Style::Secondary);
        dialog->addButton(playlisttexts::kSwitchAnyway, choose(2), Style::Primary);
    }
    TvDialogModel& shown = openDialog(std::move(dialog));
    m_dialogModel = &shown;
    // The screen's focus follows the dialog's, so "dialog"/button index stays what it reads.
    connect(&shown, &TvDialogModel::focusIndexChanged, this, [this, d = &shown] {
        if (focusArea() == kDialog) {
            setFocusIndex(d->focusIndex());
        }
    });
    // Dismissing chooses nothing: the delete is not made, the warning stops the opening.
    connect(&shown, &TvDialogModel::closed, this, [this, isDelete] {
        m_dialogModel = nullptr;
        if (!m_dialog.isEmpty()) {
            chooseDialogButton(isDelete ? 1 : 0);
        }
    });
    setFocus(kDialog, 0);
    emit changed();
}

void AuthScreen::chooseDialogButton(int button) {
    const QString dialog = m_dialog;
    const Record playlist = m_dialogPlaylist;
    const int row = m_dialogRow;
    closeDialog();
    if (dialog == kDeleteDialog) {
        if (button == 0) {
            runDelete(playlist, row);
        }
    } else if (dialog == kWarningDialog) {
        if (button == 1) {
            const qint64 id = record::intOf(playlist, QStringLiteral("id"));
            for (int i = 0; i < m_records.size(); ++i) {
                if (record::intOf(m_records[i], QStringLiteral("id")) == id) {
                    editPlaylist(i);
                }
            }
        } else if (button == 2) {
            finishOpen(playlist);
        }
    }
}

void AuthScreen::closeDialog() {
    if (m_dialog.isEmpty()) {
        return;
    }
    m_dialog.clear();
    m_dialogText.clear();
    m_dialogRow = -1;
    m_dialogPlaylist.clear();
    if (TvDialogModel* shown = m_dialogModel) {
        m_dialogModel = nullptr;
        shown->close();
    }
    const int rows = static_cast<int>(m_records.size());
    if (isRowArea(m_focusBeforeDialog) && rows > 0) {
        setFocus(m_focusBeforeDialog, std::min(m_indexBeforeDialog, rows - 1));
    } else if (isRowArea(m_focusBeforeDialog)) {
        focusSyncWeb();
    } else {
        setFocus(m_focusBeforeDialog, m_indexBeforeDialog);
    }
    emit changed();
}

QCoro::Task<> AuthScreen::runDelete(Record playlist, int row) {
    const auto alive = aliveGuard();
    const qint64 id = record::intOf(playlist, QStringLiteral("id"));
    if (m_editingId == id) {
        stopEditing();
    }
    m_records.removeIf(
        [id](const Record& r) { return record::intOf(r, QStringLiteral("id")) == id; });
    rebuildRows();
    // Focus must not stay on the row that just went while the panel is waited for.
    if (m_records.isEmpty()) {
        focusSyncWeb();
    } else if (isRowArea(focusArea())) {
        setFocus(kOpen, std::min(row, static_cast<int>(m_records.size()) - 1));
    }
    AppContainer& c = container();
    auto& store = c.get<StoreAccess>().db();
    auto& api = c.get<LumoraApiService>();
    auto& active = c.get<ActivePlaylistNotifier>();
    try {
        auto remove = store.deletePlaylist(id);
        co_await std::move(remove);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot delete the playlist:" << e.message();
    }
    // The panel copy goes too, but a slow or absent panel never holds the screen for long.
    auto done = std::make_shared<RouteCompletion>();
    [](LumoraApiService& panel, Record p,
       std::shared_ptr<RouteCompletion> finished) -> QCoro::Task<> {
        auto remote = panel.deletePlaylistRemote(record::textOf(p, QStringLiteral("name")),
                                                 record::textOf(p, QStringLiteral("server_id")),
                                                 record::textOf(p, QStringLiteral("url")),
                                                 record::textOf(p, QStringLiteral("username")));
        co_await std::move(remote);
        finished->finish({});
    }(api, playlist, done);
    if (!done->isDone()) {
        // The timer is a child of `done`, so it must not keep `done` alive: the last owner
        // letting go inside the timer's own clean-up would delete the timer twice.
        clock().start(
            kRemoteDeleteWaitMs, done.get(), [weak = std::weak_ptr<RouteCompletion>(done)] {
                const auto waiting = weak.lock();
                if (waiting && !waiting->isDone()) {
                    qCWarning(lcManager).noquote() << playlisttexts::kRemoteDeleteTimedOut;
                    waiting->finish({});
                }
            });
        co_await *done;
    }
    container().get<CatalogueEvents>().announce(CatalogueEvents::Change::Replaced);
    try {
        auto reload = active.reload();
        co_await std::move(reload);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote() << "[Lumora] cannot read the active playlist:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    auto load = loadList();
    co_await std::move(load);
    if (!alive) {
        co_return;
    }
    if (m_records.isEmpty()) {
        focusSyncWeb();
    } else {
        setFocus(kOpen, std::min(row, static_cast<int>(m_records.size()) - 1));
    }
}
