#include "features/playlist/presentation/AuthScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/StorageError.h"
#include "core/router/AppRouter.h"
#include "core/router/RouteCompletion.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/LumoraApiService.h"
#include "core/ui/AppContainer.h"
#include "core/ui/FocusAreas.h"
#include "core/ui/StoreAccess.h"
#include "features/live_tv/presentation/LiveTvNotifier.h"
#include "features/playlist/presentation/ActivePlaylistNotifier.h"
#include "features/playlist/presentation/PlaylistAccountStatusService.h"
#include "features/playlist/presentation/PlaylistImportNotifier.h"
#include "features/playlist/presentation/PlaylistManagerTexts.h"
#include "features/vod/presentation/MoviesNotifier.h"
#include "features/vod/presentation/SeriesNotifier.h"

#include <QDebug>

#include <memory>

namespace {
using focusarea::kBack;
const QString kHeaderSync = QStringLiteral("headerSync");
const QString kCardSync = QStringLiteral("cardSync");
const QString kOpen = QStringLiteral("open");
const QString kEdit = QStringLiteral("edit");
using focusarea::kClear;
using focusarea::kDelete;
using focusarea::kField;
using focusarea::kTab;
const QString kSave = QStringLiteral("save");
const QString kDialog = QStringLiteral("dialog");

const QString kDeleteDialog = QStringLiteral("delete");
const QString kWarningDialog = QStringLiteral("warning");

const QString kError = QStringLiteral("error");
const QString kSuccess = QStringLiteral("success");

bool isRowArea(const QString& area) {
    return area == kOpen || area == kEdit || area == kDelete;
}

bool isGuide(int field) {
    return field == AuthScreen::XtreamEpg || field == AuthScreen::M3uEpg;
}

// The view receives the kind as text; an empty string stands for no chip.
QString chipKindName(AccountStatusChip::Kind kind) {
    switch (kind) {
    case AccountStatusChip::Kind::Unlimited:
        return QStringLiteral("unlimited");
    case AccountStatusChip::Kind::Expired:
        return QStringLiteral("expired");
    case AccountStatusChip::Kind::Expiry:
        return QStringLiteral("expiry");
    case AccountStatusChip::Kind::None:
        break;
    }
    return {};
}

} // namespace

// These role names must match the keys that rebuildRows puts into each row.
AuthScreen::AuthScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent),
      m_playlists({QStringLiteral("id"), QStringLiteral("displayName"),
                   QStringLiteral("displayType"), QStringLiteral("isXtream"),
                   QStringLiteral("opened"), QStringLiteral("checking"), QStringLiteral("chipText"),
                   QStringLiteral("chipKind")}),
      m_fields(FieldCount), m_fieldErrors(FieldCount) {
    setFocus(kCardSync, 0);
}

AuthScreen::~AuthScreen() = default;

DatabaseHelper& AuthScreen::db() const {
    return container().get<StoreAccess>().db();
}

void AuthScreen::start() {
    auto& importer = container().get<PlaylistImportNotifier>();
    connect(&importer, &PlaylistImportNotifier::stateChanged, this, &AuthScreen::onImportState);
    connect(&container().get<PlaylistAccountStatusService>(),
            &PlaylistAccountStatusService::expDateFetched, this,
            [this](qint64 id, const QString& status) { setRowStatus(id, status); });
    // Called once by hand, since an import may already be running when the screen starts and its
    // earlier signals were missed.
    onImportState();
    // The lambda captures nothing and takes the screen as a parameter: parameters are copied into
    // the coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    [](AuthScreen* self) -> QCoro::Task<> {
        const auto alive = self->aliveGuard();
        auto first = self->loadList();
        co_await std::move(first);
        if (!alive) {
            co_return;
        }
        // The first row is where a returning user most likely wants to go.
        const QString area = self->focusArea();
        // The focus moves only if it is still on a sync button, so a user who went elsewhere
        // during the load is not pulled away.
        if ((area == kCardSync || area == kHeaderSync) && !self->m_records.isEmpty()) {
            self->setFocus(kOpen, 0);
        }
        auto identity = self->loadIdentity();
        co_await std::move(identity);
    }(this);
}

// ---------------------------------------------------------------------------------------------
// Keys

KeyResult AuthScreen::handleKey(const KeyPress& key) {
    if (m_importing) {
        // The download view has nothing to press, and leaving would hide a running import.
        return KeyResult::Handled;
    }
    const QString area = focusArea();
    KeyResult result = KeyResult::Unhandled;
    if (area == kBack || area == kHeaderSync || area == kCardSync) {
        result = handleBarKey(key);
    } else if (isRowArea(area)) {
        result = handleRowKey(key);
    } else if (area == kTab) {
        result = handleTabKey(key);
    } else if (area == kField) {
        result = handleFieldKey(key);
    } else if (area == kClear || area == kSave) {
        result = handleButtonKey(key);
    }
    if (result == KeyResult::Unhandled) {
        const bool editing = area == kField && key.is(Qt::Key_Backspace);
        if (!editing && key.isBack()) {
            goBack();
            return KeyResult::Handled;
        }
    }
    return result;
}

KeyResult AuthScreen::handleBarKey(const KeyPress& key) {
    const QString area = focusArea();
    if (key.isSelect()) {
        if (area == kBack) {
            goBack();
        } else {
            manualSync();
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Down:
        if (area == kBack) {
            focusSyncWeb(true);
        } else {
            focusAfterList();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (area == kBack) {
            focusSyncWeb(true);
        } else if (area == kCardSync) {
            setFocus(kTab, m_formTab);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (area == kHeaderSync) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Up:
        if (area == kCardSync) {
            setFocus(kBack, 0);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult AuthScreen::handleRowKey(const KeyPress& key) {
    const QString area = focusArea();
    const int row = focusIndex();
    if (key.isSelect()) {
        if (area == kOpen) {
            openPlaylist(row);
        } else if (area == kEdit) {
            editPlaylist(row);
        } else {
            askDeletePlaylist(row);
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (row > 0) {
            setFocusIndex(row - 1);
        } else {
            focusSyncWeb();
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (row + 1 < m_records.size()) {
            setFocusIndex(row + 1);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (area == kEdit) {
            setFocus(kOpen, row);
        } else if (area == kDelete) {
            setFocus(kEdit, row);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (area == kOpen) {
            setFocus(kEdit, row);
        } else if (area == kEdit) {
            setFocus(kDelete, row);
        } else {
            setFocus(kField, firstField());
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult AuthScreen::handleTabKey(const KeyPress& key) {
    const int tab = focusIndex();
    if (key.isSelect()) {
        selectTab(tab);
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        setFocus(kBack, 0);
        return KeyResult::Handled;
    case Qt::Key_Down:
        // The fields below belong to the tab that has focus, so that tab is the one shown.
        selectTab(tab);
        setFocus(kField, tab == 0 ? XtreamName : M3uName);
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (tab == 0) {
            focusSyncWeb();
        } else {
            setFocus(kTab, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (tab == 0) {
            setFocus(kTab, 1);
        }
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

KeyResult AuthScreen::handleFieldKey(const KeyPress& key) {
    const int field = focusIndex();
    const bool sideBySide = !m_credentialsStacked;
    if (key.is(Qt::Key_Return) || key.is(Qt::Key_Enter)) {
        if (isGuide(field)) {
            savePlaylist();
        } else if (field == XtreamPassword) {
            setFocus(kField, XtreamEpg);
        } else {
            setFocus(kField, field + 1);
        }
        return KeyResult::Handled;
    }
    int up = field;
    int down = field;
    bool leftToRow = true;
    int left = -1;
    int right = -1;
    switch (field) {
    case XtreamName:
        up = -1; // the tab
        down = XtreamServer;
        break;
    case XtreamServer:
        up = XtreamName;
        down = XtreamUser;
        break;
    case XtreamUser:
        up = XtreamServer;
        down = sideBySide ? XtreamEpg : XtreamPassword;
        if (sideBySide) {
            right = XtreamPassword;
        }
        break;
    case XtreamPassword:
        up = sideBySide ? XtreamServer : XtreamUser;
        down = XtreamEpg;
        if (sideBySide) {
            leftToRow = false;
            left = XtreamUser;
        }
        break;
    case XtreamEpg:
        up = XtreamUser;
        down = -1; // "Clear Fields"
        break;
    case M3uName:
        up = -1;
        down = M3uUrl;
        break;
    case M3uUrl:
        up = M3uName;
        down = M3uEpg;
        break;
    case M3uEpg:
        up = M3uUrl;
        down = -1;
        break;
    default:
        break;
    }
    switch (key.key) {
    case Qt::Key_Up:
        if (up < 0) {
            setFocus(kTab, m_formTab);
        } else {
            setFocus(kField, up);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        if (down < 0) {
            setFocus(kClear, 0);
        } else {
            setFocus(kField, down);
        }
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (!leftToRow) {
            setFocus(kField, left);
        } else if (!m_records.isEmpty()) {
            setFocus(kOpen, 0);
        } else if (field == XtreamName || field == M3uName) {
            focusSyncWeb();
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (right >= 0) {
            setFocus(kField, right);
        }
        return KeyResult::Handled;
    default:
        // Typing, Backspace and the rest go to the field.
        return KeyResult::Unhandled;
    }
}

KeyResult AuthScreen::handleButtonKey(const KeyPress& key) {
    const bool clear = focusArea() == kClear;
    if (key.isSelect()) {
        if (clear) {
            clearFields();
        } else {
            savePlaylist();
        }
        return KeyResult::Handled;
    }
    switch (key.key) {
    case Qt::Key_Up:
        setFocus(kField, guideField());
        return KeyResult::Handled;
    case Qt::Key_Left:
        if (!clear) {
            setFocus(kClear, 0);
        } else if (!m_records.isEmpty()) {
            setFocus(kOpen, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Right:
        if (clear) {
            setFocus(kSave, 0);
        }
        return KeyResult::Handled;
    case Qt::Key_Down:
        return KeyResult::Handled;
    default:
        return KeyResult::Unhandled;
    }
}

void AuthScreen::focusSyncWeb(bool fromBackButton) {
    setFocus(fromBackButton || !m_wide ? kHeaderSync : kCardSync, 0);
}

void AuthScreen::focusAfterList() {
    if (m_records.isEmpty()) {
        setFocus(kField, firstField());
    } else {
        setFocus(kOpen, 0);
    }
}

int AuthScreen::firstField() const {
    return m_formTab == 0 ? XtreamName : M3uName;
}

int AuthScreen::guideField() const {
    return m_formTab == 0 ? XtreamEpg : M3uEpg;
}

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

QCoro::Task<> AuthScreen::_savePlaylist() {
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
    // screen has already left, so neither is lost.
    try {
        auto readActive = store.getActivePlaylist();
        const std::optional<Record> current = co_await std::move(readActive);
        if (current) {
            auto sw = active.switchPlaylist(record::intOf(*current, QStringLiteral("id")));
            co_await std::move(sw);
        }
        auto readLatest = store.getLatestPlaylist();
        const std::optional<Record> latest = co_await std::move(readLatest);
        const Record copy{
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), xtream ? QStringLiteral("xtream") : QStringLiteral("m3u")},
            {QStringLiteral("url"), url},
            {QStringLiteral("username"), username},
            {QStringLiteral("password"), password},
            {QStringLiteral("epg_url"), epgUrl}};
        std::optional<qint64> localId;
        if (latest) {
            localId = record::intOf(*latest, QStringLiteral("id"));
        }
        auto remote = api.addPlaylistRemote(copy, localId);
        co_await std::move(remote);
    } catch (const StorageError& e) {
        qWarning().noquote() << "[Lumora] could not make the new playlist current:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    m_saving = false;
    clearFields();
    discardCatalogueHolders();
    auto reload = loadList();
    co_await std::move(reload);
    if (alive) {
        router().go(QStringLiteral("/"));
    }
}

// ---------------------------------------------------------------------------------------------
// List

QCoro::Task<> AuthScreen::loadList() {
    const auto alive = aliveGuard();
    m_loading = true;
    emit changed();
    RecordList rows;
    std::optional<qint64> activeId;
    DatabaseHelper& store = db();
    try {
        auto readRows = store.getPlaylists();
        rows = co_await std::move(readRows);
        auto readActive = store.getActivePlaylistId();
        activeId = co_await std::move(readActive);
    } catch (const StorageError& e) {
        qWarning().noquote() << "[Lumora] cannot read playlists:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    m_records = rows;
    m_openedId = activeId;
    m_loading = false;
    rebuildRows();
    emit changed();
    auto& status = container().get<PlaylistAccountStatusService>();
    RecordList missing;
    for (const Record& r : rows) {
        if (record::isNull(r.value(QStringLiteral("exp_date"))) ||
            record::toText(r.value(QStringLiteral("exp_date"))).trimmed().isEmpty()) {
            missing << r;
        }
    }
    if (!missing.isEmpty()) {
        status._fetchAndCacheMissingExpDates(missing);
    }
}

QCoro::Task<> AuthScreen::loadIdentity() {
    const auto alive = aliveGuard();
    auto& identityService = container().get<DeviceIdentityService>();
    auto& api = container().get<LumoraApiService>();
    auto readIdentity = identityService.getIdentity();
    const PairingIdentity identity = co_await std::move(readIdentity);
    if (!alive) {
        co_return;
    }
    // Identity is published before the page address is requested, so it can be shown without
    // waiting for that second answer.
    m_pairingId = identity.mac;
    m_pin = identity.pin;
    emit changed();
    auto readPage = api.playlistPageAddress();
    const QString page = co_await std::move(readPage);
    if (!alive) {
        co_return;
    }
    m_playlistPage = page;
    emit changed();
    auto again = loadList();
    co_await std::move(again);
}

// Rebuilds every row from m_records, m_openedId and m_checkingId, so a change to one of them shows
// only after this has run again.
void AuthScreen::rebuildRows() {
    const auto& status = container().get<PlaylistAccountStatusService>();
    RecordList display;
    display.reserve(m_records.size());
    for (int i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        const qint64 id = record::intOf(r, QStringLiteral("id"));
        const AccountStatusChip chip = status.statusChip(r.value(QStringLiteral("exp_date")));
        const QString type =
            record::nonBlankTextOf(r, QStringLiteral("type"), playlisttexts::kDefaultType);
        // With no playlist recorded as active, the first row is the one the app opens.
        const bool opened = m_openedId ? *m_openedId == id : i == 0;
        display << Record{
            {QStringLiteral("id"), id},
            {QStringLiteral("displayName"),
             record::nonBlankTextOf(r, QStringLiteral("name"), playlisttexts::kDefaultName)},
            {QStringLiteral("displayType"), type},
            {QStringLiteral("isXtream"), type == QStringLiteral("Xtream")},
            {QStringLiteral("opened"), opened},
            {QStringLiteral("checking"), m_checkingId && *m_checkingId == id},
            {QStringLiteral("chipText"), chip.text},
            {QStringLiteral("chipKind"), chipKindName(chip.kind)}};
    }
    m_playlists.setRows(std::move(display));
}

// Writes into m_records and not into the displayed rows, otherwise the next rebuild would lose the
// status. An unknown id changes nothing.
void AuthScreen::setRowStatus(qint64 id, const QString& status) {
    for (Record& r : m_records) {
        if (record::intOf(r, QStringLiteral("id")) == id) {
            r.insert(QStringLiteral("exp_date"), status);
        }
    }
    rebuildRows();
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
    qInfo().noquote() << "[Manager] account warning for playlist" << id << "->" << status;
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
    discardCatalogueHolders();
    showMessage(playlisttexts::switchedTo(record::nonBlankTextOf(playlist, QStringLiteral("name"),
                                                                 playlisttexts::kPlaylist)),
                kSuccess, 2000);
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
        qWarning().noquote() << "[Lumora] cannot delete the playlist:" << e.message();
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
        clock().start(kRemoteDeleteWaitMs, done.get(),
                      [weak = std::weak_ptr<RouteCompletion>(done)] {
                          const auto waiting = weak.lock();
                          if (waiting && !waiting->isDone()) {
                              qWarning().noquote() << playlisttexts::kRemoteDeleteTimedOut;
                              waiting->finish({});
                          }
                      });
        co_await *done;
    }
    discardCatalogueHolders();
    try {
        auto reload = active.reload();
        co_await std::move(reload);
    } catch (const StorageError& e) {
        qWarning().noquote() << "[Lumora] cannot read the active playlist:" << e.message();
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

// ---------------------------------------------------------------------------------------------
// Sync, import, back

void AuthScreen::manualSync() {
    // A sync runs the importer itself, so it must not start beside another sync or an import.
    if (!m_syncing && !m_importing) {
        runSync();
    }
}

QCoro::Task<> AuthScreen::runSync() {
    const auto alive = aliveGuard();
    m_syncing = true;
    emit changed();
    auto& api = container().get<LumoraApiService>();
    auto& importer = container().get<PlaylistImportNotifier>();
    // The silent sync reads an unreachable panel as "nothing changed"; asked for by the user,
    // a failure has to say so.
    LumoraApiService::SyncResult result = LumoraApiService::SyncResult::Failed;
    try {
        auto sync = api.syncPlaylistsReporting(importer);
        result = co_await std::move(sync);
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Lumora] web sync failed:" << e.what();
    }
    const bool failed = result == LumoraApiService::SyncResult::Failed;
    const bool changedAny = result == LumoraApiService::SyncResult::Changed;
    if (!alive) {
        co_return;
    }
    // Even a failed sync may have imported or removed something before it stopped.
    auto load = loadList();
    co_await std::move(load);
    if (!alive) {
        co_return;
    }
    const QString outcome = failed       ? playlisttexts::kSyncFailed
                            : changedAny ? playlisttexts::kSynced
                                         : playlisttexts::kUpToDate;
    qInfo().noquote() << "[Manager] Sync Web:" << outcome;
    showMessage(outcome, failed ? kError : kSuccess, failed ? 4000 : 2000);
    m_syncing = false;
    emit changed();
}

// Runs on every state change of the importer. Progress is passed on each time, but the rest acts
// only when importing starts or stops.
void AuthScreen::onImportState() {
    const PlaylistImportState& s = container().get<PlaylistImportNotifier>().state();
    m_progress.showImportState(s);
    if (m_importing == s.isImporting) {
        return;
    }
    // Must be worked out before m_importing is overwritten, because it compares the old value with
    // the new one.
    const bool finished = m_importing && !s.isImporting;
    m_importing = s.isImporting;
    emit changed();
    if (finished) {
        onImportFinished(s.statusMessage, s.progress);
    }
}

QCoro::Task<> AuthScreen::onImportFinished(QString statusMessage, double progress) {
    if (statusMessage.startsWith(QStringLiteral("Error:"))) {
        showMessage(statusMessage, kError, 5000);
        co_return;
    }
    // A save of this screen finishes its own import (switch, panel copy, home).
    if (m_saving) {
        co_return;
    }
    if (progress < 1.0 && !statusMessage.contains(QStringLiteral("successfully"))) {
        co_return;
    }
    const auto alive = aliveGuard();
    auto& store = db();
    auto& active = container().get<ActivePlaylistNotifier>();
    try {
        auto read = store.getActivePlaylist();
        const std::optional<Record> current = co_await std::move(read);
        if (current) {
            auto sw = active.switchPlaylist(record::intOf(*current, QStringLiteral("id")));
            co_await std::move(sw);
        }
    } catch (const StorageError& e) {
        qWarning().noquote() << "[Lumora] cannot switch to the new playlist:" << e.message();
    }
    if (!alive) {
        co_return;
    }
    discardCatalogueHolders();
    navigateBack();
}

void AuthScreen::discardCatalogueHolders() {
    container().discard<LiveTvNotifier>();
    container().discard<MoviesNotifier>();
    container().discard<SeriesNotifier>();
}

void AuthScreen::goBack() {
    // Back is ignored during an import, so the screen stays open until it ends.
    if (!m_importing) {
        navigateBack();
    }
}

void AuthScreen::setWide(bool wide) {
    if (m_wide == wide) {
        return;
    }
    m_wide = wide;
    // The card's button exists only in the wide layout; its twin in the header takes over.
    if (!wide && focusArea() == kCardSync) {
        setFocus(kHeaderSync, 0);
    }
    if (!wide && m_focusBeforeDialog == kCardSync) {
        m_focusBeforeDialog = kHeaderSync;
    }
    emit changed();
}

void AuthScreen::setCredentialsStacked(bool stacked) {
    // Signals only a real change, so the view can report the same value repeatedly without causing
    // updates.
    if (m_credentialsStacked != stacked) {
        m_credentialsStacked = stacked;
        emit changed();
    }
}
