/*
 * Keeps the text of both tabs in one list indexed by field and turns the shown tab into a stored
 * playlist. An edit starts with fillFrom(), which remembers the record's id and the tab it filled;
 * savesOnto() then tells whether a save would update that playlist, and save() updates or adds
 * depending on whether it is given a record. save() does not call validate(), so that check
 * belongs before it. The work itself runs in static coroutines on a trimmed copy of the fields,
 * reaching the importer, the store and the active playlist through the container and never the
 * form.
 */
#include "features/playlist/PlaylistForm.h"

#include "core/app/AppContainer.h"
#include "core/app/CatalogueEvents.h"
#include "core/app/StoreAccess.h"
#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/network/XtreamAddress.h"
#include "core/services/LumoraApiService.h"
#include "core/utils/LogCategories.h"
#include "core/app/ActivePlaylistNotifier.h"
#include "core/services/PlaylistAccountStatusService.h"
#include "features/playlist/PlaylistManagerTexts.h"
#include "features/playlist/import/PlaylistImportNotifier.h"

#include <QDebug>

// Both lists start with FieldCount empty strings, and whatever replaces them keeps that length,
// because the fields are read and written by plain index.
PlaylistForm::PlaylistForm(QObject* parent)
    : QObject(parent), m_fields(FieldCount), m_fieldErrors(FieldCount) {}

// Only the user name and password depend on the layout. Side by side, Down from the user name
// skips to the guide address and Right reaches the password; stacked, Down reaches the password
// and Right stays -1.
PlaylistForm::Neighbours PlaylistForm::neighboursOf(int field, bool sideBySide) {
    switch (field) {
    case XtreamName:
        return {.up = -1, .down = XtreamServer};
    case XtreamServer:
        return {.up = XtreamName, .down = XtreamUser};
    case XtreamUser:
        return {.up = XtreamServer,
                .down = sideBySide ? XtreamEpg : XtreamPassword,
                .right = sideBySide ? XtreamPassword : -1};
    case XtreamPassword:
        return {.up = sideBySide ? XtreamServer : XtreamUser,
                .down = XtreamEpg,
                .left = sideBySide ? XtreamUser : -1};
    case XtreamEpg:
        return {.up = XtreamUser, .down = -1};
    case M3uName:
        return {.up = -1, .down = M3uUrl};
    case M3uUrl:
        return {.up = M3uName, .down = M3uEpg};
    case M3uEpg:
        return {.up = M3uUrl, .down = -1};
    default:
        // An unknown field is its own neighbour, so Up and Down leave the focus where it is
        // instead of reading -1 as a way out to the tabs or buttons.
        return {.up = field, .down = field};
    }
}

void PlaylistForm::setFieldText(int field, const QString& text) {
    // Setting the same text again is dropped without a signal, so a view that writes back what it
    // was just told does not start a loop.
    if (field < 0 || field >= FieldCount || m_fields[field] == text) {
        return;
    }
    m_fields[field] = text;
    emit fieldsChanged();
}

// The callbacks read the field's text at each key press, so they build on whatever it holds by
// then. They capture this, so the form must outlive the target. The second one returns false when
// there is nothing left to delete.
OnScreenKeyboard::Target PlaylistForm::typingInto(int field, std::function<void()> done) {
    return {[this, field](const QString& typed) { setFieldText(field, text(field) + typed); },
            [this, field] {
                const QString typed = text(field);
                if (typed.isEmpty()) {
                    return false;
                }
                setFieldText(field, typed.chopped(1));
                return true;
            },
            std::move(done)};
}

void PlaylistForm::selectTab(int tab) {
    // Every value but 1 becomes 0, so m_tab is always a valid tab.
    tab = tab == 1 ? 1 : 0;
    if (m_tab != tab) {
        m_tab = tab;
        emit changed();
    }
}

// Empties both tabs, not only the shown one, and leaves the tab selection alone. Editing ends too,
// so the next save adds a playlist instead of overwriting the one edited before.
void PlaylistForm::clear() {
    stopEditing();
    m_fields = QStringList(FieldCount);
    m_fieldErrors = QStringList(FieldCount);
    emit fieldsChanged();
    emit changed();
}

bool PlaylistForm::validate() {
    const QList<int> required = m_tab == 0
                                    ? QList<int>{XtreamName, XtreamServer, XtreamUser, XtreamPassword}
                                    : QList<int>{M3uName, M3uUrl};
    // Starts from an empty list for both tabs, so errors from an earlier save disappear once their
    // field is filled or the other tab is checked. The guide address is not required on either
    // tab.
    QStringList errors(FieldCount);
    bool valid = true;
    for (const int f : required) {
        // Trimmed as entry() trims, so a field of blanks counts as empty here and is not saved as
        // an empty value.
        if (m_fields[f].trimmed().isEmpty()) {
            errors[f] = playlisttexts::kRequired;
            valid = false;
        }
    }
    m_fieldErrors = errors;
    emit changed();
    return valid;
}

// Writes the fields directly so that one fieldsChanged() covers them all. The other tab keeps what
// was typed into it.
void PlaylistForm::fillFrom(const Record& r) {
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
}

// With a playlist edited on tab 0, showing tab 1 gives no id, so a save there adds a new playlist.
// Going back to tab 0 gives the id again, because changing tabs does not end the edit.
std::optional<qint64> PlaylistForm::savesOnto() const {
    return m_editingTab == m_tab ? m_editingId : std::nullopt;
}

void PlaylistForm::stopEditing() {
    if (m_editingId) {
        m_editingId.reset();
        emit changed();
    }
}

PlaylistForm::Entry PlaylistForm::entry() const {
    const bool xtream = m_tab == 0;
    const auto field = [this](int f) { return m_fields[f].trimmed(); };
    return {xtream,
            field(xtream ? XtreamName : M3uName),
            field(xtream ? XtreamServer : M3uUrl),
            xtream ? field(XtreamUser) : QString(),
            xtream ? field(XtreamPassword) : QString(),
            field(xtream ? XtreamEpg : M3uEpg)};
}

// Not a coroutine itself: entry() is read during the call, so typing after it does not change what
// is saved. The container is passed on by reference and must outlive the task.
QCoro::Task<PlaylistForm::SaveResult> PlaylistForm::save(AppContainer& container,
                                                         std::optional<Record> editing) {
    if (editing) {
        return update(container, entry(), std::move(*editing));
    }
    return add(container, entry());
}

// Static, with the entry taken by value, so the coroutine's frame owns what it needs and can
// finish after the form is gone.
QCoro::Task<PlaylistForm::SaveResult> PlaylistForm::add(AppContainer& c, Entry entry) {
    // Held here: the container may hand out a fresh holder while this runs.
    auto& importer = c.get<PlaylistImportNotifier>();
    auto& store = c.get<StoreAccess>().db();
    auto& active = c.get<ActivePlaylistNotifier>();
    auto& api = c.get<LumoraApiService>();

    bool ok = false;
    if (entry.xtream) {
        auto run = importer.importXtream(entry.name, entry.username, entry.password, entry.url,
                                         entry.epgUrl);
        ok = co_await std::move(run);
    } else {
        auto run = importer.importM3u(entry.name, entry.url, entry.epgUrl);
        ok = co_await std::move(run);
    }
    if (!ok) {
        const QString error = importer.state().statusMessage;
        co_return SaveResult::failure(error.isEmpty() ? playlisttexts::kImportFailed : error);
    }
    // The playlist exists now: making it current and telling the panel happen even when the
    // screen has already left, so neither is lost. A playlist just added is the one the user
    // wants to watch, whichever was current before.
    const std::optional<qint64> added = importer.lastImportedPlaylistId();
    // The import has already succeeded, so a storage error from here on is only logged and the
    // result stays a success.
    try {
        if (added) {
            c.get<PlaylistAccountStatusService>().noteReached(*added);
            auto sw = active.switchPlaylist(*added);
            co_await std::move(sw);
        } else {
            // Without an id for the new playlist, the one already active is switched to again, if
            // there is one.
            auto readActive = store.getActivePlaylist();
            const std::optional<Record> current = co_await std::move(readActive);
            if (current) {
                auto sw = active.switchPlaylist(record::intOf(*current, QStringLiteral("id")));
                co_await std::move(sw);
            }
        }
        // The panel's copy uses lower-case type names, unlike the Xtream and M3U that update()
        // stores.
        const Record copy{
            {QStringLiteral("name"), entry.name},
            {QStringLiteral("type"), entry.xtream ? QStringLiteral("xtream") : QStringLiteral("m3u")},
            {QStringLiteral("url"), entry.url},
            {QStringLiteral("username"), entry.username},
            {QStringLiteral("password"), entry.password},
            {QStringLiteral("epg_url"), entry.epgUrl}};
        auto remote = api.addPlaylistRemote(copy, added);
        co_await std::move(remote);
    } catch (const StorageError& e) {
        qCWarning(lcApp).noquote()
            << "[Lumora] could not make the new playlist current:" << e.message();
    }
    co_return SaveResult::success(entry.name);
}

// Compares the entry with the old record and takes one of two paths: a new name or guide address
// is just written, while a new type, address or account downloads the catalogue first and writes
// the record after it.
QCoro::Task<PlaylistForm::SaveResult> PlaylistForm::update(AppContainer& c, Entry entry,
                                                           Record before) {
    const qint64 id = record::intOf(before, QStringLiteral("id"));
    const bool xtream = entry.xtream;
    // Stored the way an import stores it, so that an unchanged address compares equal.
    const QString url = xtream ? XtreamAddress::cleanBaseUrl(entry.url) : entry.url;
    const QString type = xtream ? QStringLiteral("Xtream") : QStringLiteral("M3U");
    const auto was = [&before](const char* key) {
        return record::textOf(before, QString::fromLatin1(key)).trimmed();
    };
    // The type is compared without case, so a record holding xtream does not trigger a download by
    // itself.
    const bool addressChanged = was("type").compare(type, Qt::CaseInsensitive) != 0 ||
                                was("url") != url || was("username") != entry.username ||
                                was("password") != entry.password;
    const bool guideChanged = was("epg_url") != entry.epgUrl;
    // Has no exp_date, so the stored expiry stays as it is unless the code below adds one. An
    // empty guide address is written as null.
    Record fields{{QStringLiteral("name"), entry.name},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("url"), url},
                  {QStringLiteral("username"), entry.username},
                  {QStringLiteral("password"), entry.password},
                  {QStringLiteral("epg_url"),
                   entry.epgUrl.isEmpty() ? QVariant() : QVariant(entry.epgUrl)}};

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
            // Laid over a copy of the old record, so the id and other columns the form does not
            // edit go to the refresh unchanged.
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
                const QString error = importer.state().statusMessage;
                co_return SaveResult::failure(error.isEmpty() ? playlisttexts::kImportFailed
                                                              : error);
            }
            // Read again because the refresh may have stored a new expiry, which the old record in
            // memory would not show.
            auto reread = store.getPlaylist(id);
            const std::optional<Record> after = co_await std::move(reread);
            // A status learnt for the old address says nothing about the new one: asked again.
            // A plain link's refresh stored the status of its new list from that very download.
            const bool statusFromRefresh =
                !xtream && !PlaylistAccountStatusService::xtreamAccountOf(target);
            // An expiry that is the same before and after is taken as left over from the old
            // address and written as null; one that changed during the refresh is kept.
            if (!statusFromRefresh && after &&
                after->value(QStringLiteral("exp_date")) == before.value(QStringLiteral("exp_date"))) {
                fields.insert(QStringLiteral("exp_date"), QVariant());
            }
        } else {
            qCInfo(lcManager).noquote() << "[Manager] playlist" << id << "edited in place";
        }
        auto write = store.updatePlaylist(id, fields);
        co_await std::move(write);
        // Runs on both paths, so a changed guide address takes effect even when no catalogue was
        // downloaded.
        if (guideChanged) {
            auto guide = importer.applyGuideAddress(entry.epgUrl);
            co_await std::move(guide);
        }
        // Announced after the write, so a listener that reads the record finds the new address in
        // it.
        if (addressChanged) {
            c.get<CatalogueEvents>().announce(CatalogueEvents::Change::Updated);
        }
        auto reload = active.reload();
        co_await std::move(reload);
    } catch (const StorageError& e) {
        // Unlike in add(), a storage error here fails the save, since storing the edit is what was
        // asked for.
        co_return SaveResult::failure(e.message());
    }
    // Passing the id is what tells the caller that this was an update; add() leaves it empty.
    co_return SaveResult::success(entry.name, id);
}
