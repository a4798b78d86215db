/*
 * Downloads an XMLTV guide, unpacks, checks and parses it on worker threads, and swaps it in as
 * one shared immutable object; a cache file brings it back at the next start. init() takes the
 * time offset, then the cached guide, then starts a sync that ends by arming the refresh timer.
 * Syncs go through syncCustomEpg, which tries its addresses in turn with _sync. A refused guide
 * leaves the one in use alone and is reported through m_syncStatus. Settings, playlist, download
 * and clock are reached through function members, and useStore() has to supply the first two
 * before init() reads them.
 */
#include "core/services/CustomEpgService.h"

#include "core/database/SettingKeys.h"
#include "core/services/GuideRefusal.h"
#include "core/services/GuideSource.h"
#include "core/services/GuideUnpacker.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/services/XmltvText.h"
#include "core/utils/AppPaths.h"
#include "core/utils/LargeBuffer.h"
#include "core/utils/LogCategories.h"
#include "core/utils/MemoryRelease.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>

namespace {

using GuidePtr = std::shared_ptr<const EpgGuide>;
const QString kCacheFileName = QStringLiteral("custom_epg_cache.xml");
const QString kUserAgent = QStringLiteral("VLC/3.0.9 LibVLC/3.0.9");

QString mebibytes(qint64 bytes) {
    return QString::number(double(bytes) / 1048576.0, 'f', 1);
}

// Guide addresses of provider accounts carry the user name and password in their query, and
// network error texts often quote the whole address: the log gets the host only.
QString withoutAddress(QString text, const QString& url) {
    const QUrl parsed(url);
    const QString host = parsed.scheme() + QStringLiteral("://") + parsed.host();
    for (const QString& form : {url, parsed.toString(), QString::fromUtf8(parsed.toEncoded()),
                                parsed.toDisplayString()}) {
        // Replacing an empty string would insert the host between all the characters of the text.
        // The several forms are tried because an error may quote the address encoded, decoded or
        // as it was typed.
        if (!form.isEmpty()) {
            text.replace(form, host);
        }
    }
    return text;
}

} // namespace

CustomEpgService::CustomEpgService(QObject* parent)
    : QObject(parent), m_guide(std::make_shared<const EpgGuide>()) {
    HttpClientOptions options;
    options.connectTimeoutMs = 15000;
    options.receiveTimeoutMs = 30000;
    options.defaultHeaders = {{QByteArrayLiteral("User-Agent"), kUserAgent.toUtf8()}};
    options.statusPolicy = HttpStatusPolicy::Non2xxIsError;
    options.maxBodyBytes = AnswerBounds::kGuide;
    m_httpClient = new HttpClient(options, this);

    // Until useStore() hands it a store, the service has no settings and no playlist guide.
    m_readSetting = [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    m_readPlaylistGuide = []() -> QCoro::Task<QString> { co_return QString(); };
    // An HttpError becomes a Download with ok unset, so _sync can turn it into a status for the
    // user. Other exceptions pass through and are caught in syncCustomEpg.
    m_download = [this](QString url, ReceiveCallback onReceive) -> QCoro::Task<Download> {
        HttpRequestOptions request;
        request.onReceiveProgress = std::move(onReceive);
        Download result;
        try {
            auto getting = m_httpClient->get(QUrl(url), request);
            HttpResponse response;
            response = co_await getting;
            result.ok = true;
            result.body = std::move(response.body);
        } catch (const HttpError& e) {
            result.error = e.message();
            result.status = e.status();
        }
        co_return result;
    };
    m_now = [] { return QDateTime::currentSecsSinceEpoch(); };
}

void CustomEpgService::useStore(DatabaseHelper& store) {
    // The readers keep just this pointer, so the store must outlive every read made through them.
    DatabaseHelper* db = &store;
    m_readSetting = [db](QString key) -> QCoro::Task<std::optional<QString>> {
        auto reading = db->getSetting(key);
        std::optional<QString> value;
        value = co_await reading;
        co_return value;
    };
    m_readPlaylistGuide = [db]() -> QCoro::Task<QString> {
        auto reading = db->getActivePlaylist();
        std::optional<Record> playlist;
        playlist = co_await reading;
        // Its own guide address, else its provider's whole guide.
        co_return playlist ? GuideSource::ofPlaylist(*playlist).address() : QString();
    };
}

CustomEpgService& CustomEpgService::instance() {
    // Created on first use and never deleted here, so it is not torn down with the other statics
    // at exit.
    static CustomEpgService* service = new CustomEpgService();
    return *service;
}

QString CustomEpgService::cacheFilePath() {
    return AppPaths::dataFile(kCacheFileName);
}

// Every co_await below has a named operand and assigns its result to a variable declared
// before it: g++ 12 destroys some temporaries of a co_await inside an initialiser twice.

QCoro::Task<void> CustomEpgService::init() {
    if (m_isInitialized) {
        co_return;
    }
    // Set before the first suspension, so a second call made while the first still waits returns
    // at once instead of loading everything twice. That second caller may therefore continue
    // before the cached guide is in place.
    m_isInitialized = true;
    const QPointer<CustomEpgService> alive(this);
    co_await _loadTimeOffset();
    if (!alive) {
        co_return;
    }
    // Has to finish before the automatic sync starts, because that one looks at whether m_guide is
    // empty to decide if a download is needed.
    co_await _loadPersistedCache();
    if (!alive) {
        co_return;
    }
    // Not awaited: init() completes without waiting for the network, and the task runs on by
    // itself. It catches its own exceptions, since nobody is there to receive them.
    _autoSyncIfConfigured();
}

QCoro::Task<void> CustomEpgService::_loadTimeOffset() {
    try {
        auto reading = m_readSetting(settingkeys::kEpgTimeOffset);
        std::optional<QString> value;
        value = co_await reading;
        m_timeOffsetHours = parseOffsetHours(value.value_or(QStringLiteral("0 Hours (UTC)")));
    } catch (...) {
    }
}

QCoro::Task<void> CustomEpgService::_loadPersistedCache() {
    const QString path = cacheFilePath();
    if (!QFile::exists(path)) {
        co_return;
    }
    // Reading and parsing run on a worker that holds a copy of the path and nothing of the
    // service. A file that cannot be opened or read gives a null guide.
    QFuture<GuidePtr> parsing = QtConcurrent::run([path]() -> GuidePtr {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const std::optional<QByteArray> text = LargeBuffer::readAll(file);
        if (!text) {
            return {};
        }
        return std::make_shared<const EpgGuide>(parseXmltvFast(*text));
    });
    const QPointer<CustomEpgService> alive(this);
    GuidePtr parsed;
    parsed = co_await parsing;
    // A null or empty result leaves the current guide in place. At startup that is the empty one,
    // which makes the sync that follows due whatever the schedule says.
    if (alive && parsed && !parsed->isEmpty()) {
        installGuide(std::move(parsed));
    }
}

QCoro::Task<void> CustomEpgService::_autoSyncIfConfigured() {
    try {
        const QPointer<CustomEpgService> alive(this);
        auto readingUrl = m_readSetting(settingkeys::kCustomEpgUrl);
        std::optional<QString> configured;
        configured = co_await readingUrl;
        if (!alive) {
            co_return;
        }
        if (configured && !configured->isEmpty()) {
            // A cached guide serves until the chosen schedule says it is due again.
            bool due = m_guide->isEmpty();
            // An empty guide is fetched without consulting the schedule; with a cached one,
            // _refreshDue decides.
            if (!due) {
                auto checking = _refreshDue();
                due = co_await checking;
            }
            if (alive && due) {
                auto syncing = syncCustomEpg(*configured);
                co_await syncing;
            }
            if (alive) {
                _scheduleRefresh();
            }
            co_return;
        }
        // Reached when no address is configured. The active playlist's guide is fetched at each
        // start without asking _refreshDue; the schedule then governs the later refreshes.
        auto readingPlaylist = m_readPlaylistGuide();
        QString playlistGuide;
        playlistGuide = co_await readingPlaylist;
        if (alive && !playlistGuide.isEmpty()) {
            auto syncing = syncCustomEpg(playlistGuide);
            co_await syncing;
            if (alive) {
                _scheduleRefresh();
            }
        }
    } catch (...) {
    }
}

qint64 CustomEpgService::refreshIntervalSecs(const QString& choice) {
    constexpr qint64 hour = 3600;
    if (choice == QLatin1String("Every 12 Hours")) {
        return 12 * hour;
    }
    if (choice == QLatin1String("Every 3 Days")) {
        return 72 * hour;
    }
    if (choice == QLatin1String("On App Startup")) {
        return 0;
    }
    // A missing or unknown choice means daily. The 0 above is no interval but a marker:
    // _refreshDue reads it as due at every start, and _scheduleRefresh as no timer at all.
    return 24 * hour;
}

QCoro::Task<bool> CustomEpgService::_refreshDue() {
    auto reading = m_readSetting(settingkeys::kEpgAutoRefresh);
    std::optional<QString> choice;
    choice = co_await reading;
    const qint64 interval = refreshIntervalSecs(choice.value_or(QString()));
    const QFileInfo cache(cacheFilePath());
    if (interval == 0 || !cache.exists()) {
        co_return true;
    }
    // The cache file's modification time serves as the time of the last saved sync. With a daily
    // refresh, a file 86400 seconds old is due and one of 86399 is not.
    co_return m_now() - cache.lastModified().toSecsSinceEpoch() >= interval;
}

QCoro::Task<void> CustomEpgService::_scheduleRefresh() {
    const QPointer<CustomEpgService> alive(this);
    auto reading = m_readSetting(settingkeys::kEpgAutoRefresh);
    std::optional<QString> choice;
    choice = co_await reading;
    const qint64 interval = refreshIntervalSecs(choice.value_or(QString()));
    if (!alive || interval == 0) {
        co_return;
    }
    const QFileInfo cache(cacheFilePath());
    // Without a cache file the age is 0 and the full interval is waited. For 12 hours (43200 s), a
    // cache 36000 s old gives a wait of 7200 s, logged as 120 min; one 50000 s old gives -6800,
    // raised to 60.
    const qint64 age = cache.exists() ? m_now() - cache.lastModified().toSecsSinceEpoch() : 0;
    // Never sooner than a minute: a guide that just failed is not asked for again at once.
    const qint64 wait = std::max<qint64>(interval - age, 60);
    // One timer is reused, and starting it again replaces the pending wait, so there is never more
    // than one refresh scheduled. It fires once; _refreshInBackground arms it anew after each run.
    if (!m_refreshTimer) {
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setSingleShot(true);
        connect(m_refreshTimer, &QTimer::timeout, this, [this] { _refreshInBackground(); });
    }
    m_refreshTimer->start(std::chrono::seconds(wait));
    qCInfo(lcGuide).noquote() << "[CustomEpg] next guide refresh in" << wait / 60 << "min";
}

QCoro::Task<void> CustomEpgService::_refreshInBackground() {
    try {
        const QPointer<CustomEpgService> alive(this);
        // The address is read again at each refresh, so a changed setting or another active
        // playlist takes effect without a restart. A blank address falls back to the playlist's
        // guide.
        auto readingUrl = m_readSetting(settingkeys::kCustomEpgUrl);
        std::optional<QString> address;
        address = co_await readingUrl;
        if (!alive) {
            co_return;
        }
        QString url = address.value_or(QString()).trimmed();
        if (url.isEmpty()) {
            auto readingPlaylist = m_readPlaylistGuide();
            url = co_await readingPlaylist;
        }
        if (alive && !url.isEmpty()) {
            auto syncing = syncCustomEpg(url);
            co_await syncing;
        }
        // Also reached when the sync returned false, so one failed refresh does not end the
        // schedule.
        if (alive) {
            _scheduleRefresh();
        }
    } catch (...) {
    }
}

QCoro::Task<bool> CustomEpgService::syncCustomEpg(QString url, ProgressCallback onProgress,
                                                  std::optional<QString> timeOffset) {
    url = url.trimmed();
    if (url.isEmpty()) {
        co_return false;
    }
    // Applied before any download, so a new offset holds even when every address fails.
    if (timeOffset) {
        m_timeOffsetHours = parseOffsetHours(*timeOffset);
    }
    // Playlists name several guides in one header, separated by commas: the first that gives
    // a guide is used.
    QStringList addresses = url.split(u',', Qt::SkipEmptyParts);
    for (QString& address : addresses) {
        address = address.trimmed();
    }
    // The text is split only if every part is an address of its own. "x=1,2" in the query of a
    // single address yields a part without a scheme, and the whole text is then used as one
    // address.
    const bool several = addresses.size() > 1 &&
                         std::all_of(addresses.cbegin(), addresses.cend(), [](const QString& a) {
                             return a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                                    a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
                         });
    if (!several) {
        addresses = {url};
    }
    // _sync fills this for a guide past its size bounds; other refusals appear in m_syncStatus
    // alone. It therefore survives when a later address fails for a different reason.
    m_lastSyncError.clear();
    for (const QString& address : std::as_const(addresses)) {
        bool ok = false;
        // An exception counts as a failure of this address only, so the next one still gets its
        // turn.
        try {
            auto syncing = _sync(address, onProgress);
            ok = co_await syncing;
        } catch (const std::exception& e) {
            qCDebug(lcGuide).noquote() << "CustomEpgService sync error: " +
                                              withoutAddress(QString::fromUtf8(e.what()), address);
        } catch (...) {
            qCDebug(lcGuide).noquote() << "CustomEpgService sync error: unknown failure";
        }
        if (ok) {
            m_lastSyncError.clear();
            co_return true;
        }
    }
    co_return false;
}

QCoro::Task<bool> CustomEpgService::_sync(QString url, ProgressCallback onProgress) {
    // Makes the callback optional for the steps below. It is held by value, so the copy inside
    // onReceive does not depend on this frame.
    const ProgressCallback report = [onProgress](const QString& message, double fraction) {
        if (onProgress) {
            onProgress(message, fraction);
        }
    };
    report(QStringLiteral("Connecting to EPG source..."), 0.1);
    const ReceiveCallback onReceive = [report](qint64 received, qint64 total) {
        // Without a known total there is no fraction to compute, so the bar rests at 0.4.
        // Otherwise the download fills 0.1 to 0.65: half received gives 0.1 + 0.55 * 0.5 = 0.375,
        // which stays below the 0.7 of the next step.
        if (total <= 0) {
            report(QStringLiteral("Downloading guide (%1 MB)...").arg(mebibytes(received)), 0.4);
        } else {
            report(QStringLiteral("Downloading guide (%1 / %2 MB)...")
                       .arg(mebibytes(received), mebibytes(total)),
                   0.1 + 0.55 * double(received) / double(total));
        }
    };
    // The service may go away while a sync is in flight (tests, shutdown): nothing of it is
    // touched after that.
    const QPointer<CustomEpgService> alive(this);
    auto downloading = m_download(url, onReceive);
    Download download;
    download = co_await downloading;
    if (!alive) {
        co_return false;
    }
    if (!download.ok) {
        qCDebug(lcGuide).noquote()
            << "CustomEpgService sync error: " + withoutAddress(download.error, url);
        // A status above 0 means the server answered and said no, such as 404; without one the
        // request never got an answer to report.
        _refuse(download.status > 0 ? GuideRefusal(GuideRefusal::Reason::Status, download.status)
                                    : GuideRefusal(GuideRefusal::Reason::Unreachable));
        co_return false;
    }
    if (download.body.isEmpty()) {
        _refuse(GuideRefusal(GuideRefusal::Reason::Empty));
        co_return false;
    }

    report(QStringLiteral("Decompressing XMLTV data..."), 0.7);
    const QByteArray body = std::exchange(download.body, QByteArray());
    // Nothing when the guide unpacks past its bounds.
    QFuture<std::optional<QByteArray>> inflating =
        QtConcurrent::run([body]() -> std::optional<QByteArray> {
            // unpack() gives nothing in both failure cases, and this flag tells them apart. Data
            // past the bounds is refused, while data that merely does not unpack may be plain XML
            // and goes on to the check for whole text.
            bool tooLarge = false;
            if (auto unpacked = GuideUnpacker::unpack(body, &tooLarge)) {
                return XmltvText::toUtf8(*unpacked);
            }
            if (tooLarge) {
                return std::nullopt;
            }
            qCDebug(lcGuide).noquote()
                << "[CustomEpg] packed data could not be unpacked; reading it as text";
            return XmltvText::toUtf8(body);
        });
    std::optional<QByteArray> inflated;
    inflated = co_await inflating;
    if (!alive) {
        co_return false;
    }
    if (!inflated) {
        _refuse(GuideRefusal(GuideRefusal::Reason::TooLarge));
        m_lastSyncError = guideTooLargeMessage();
        qCDebug(lcGuide).noquote() << "[CustomEpg]" << m_lastSyncError;
        // This refusal closes the progress with its own message; the others return false and leave
        // the last reported step standing.
        report(m_lastSyncError, 1.0);
        MemoryRelease::soon();
        co_return false;
    }
    QByteArray text = std::move(*inflated);

    report(QStringLiteral("Parsing channel programs & schedules..."), 0.85);
    struct Parsed {
        GuidePtr guide;
        GuideRefusal refusal;
    };
    QFuture<Parsed> parsing = QtConcurrent::run([text]() -> Parsed {
        // Checked before parsing, because a text cut off midway could still yield some programmes
        // and would then replace a complete guide.
        if (!XmltvText::isWhole(text)) {
            const GuideRefusal refusal = GuideRefusal::ofBrokenText(text);
            qCDebug(lcGuide).noquote() << "[CustomEpg]" << refusal.message(true);
            return {nullptr, refusal};
        }
        auto guide = std::make_shared<const EpgGuide>(parseXmltvFast(text));
        // A well-formed text without programmes is refused too, so it can neither blank the guide
        // in use nor overwrite the cache.
        if (guide->isEmpty()) {
            return {nullptr, GuideRefusal(GuideRefusal::Reason::NoProgrammes)};
        }
        return {std::move(guide), GuideRefusal()};
    });
    Parsed parsed;
    parsed = co_await parsing;
    if (!alive) {
        co_return false;
    }
    if (!parsed.guide) {
        _refuse(parsed.refusal);
        co_return false;
    }
    // Installed before the cache is written, so screens get the new guide without waiting for the
    // disk, and a failed save does not undo the sync.
    installGuide(std::move(parsed.guide));
    // A success takes back the message of an earlier refusal.
    if (!m_syncStatus.isEmpty()) {
        m_syncStatus.clear();
        emit syncStatusChanged();
    }

    report(QStringLiteral("Saving guide cache..."), 0.95);
    auto persisting = _persistCache(text);
    co_await persisting;
    if (!alive) {
        co_return true;
    }
    report(QStringLiteral("Sync complete!"), 1.0);
    co_return true;
}

QCoro::Task<void> CustomEpgService::_persistCache(QByteArray text) {
    const QString path = cacheFilePath();
    QFuture<void> writing = QtConcurrent::run([text, path]() {
        bool malformed = false;
        // When the text is too long, an older cache file stays as it is, and its age goes on
        // deciding when a refresh is due.
        if (XmltvText::textLength(text, kCacheTextLimit, &malformed) >= kCacheTextLimit) {
            return; // too large to keep on disk; the guide stays in memory only
        }
        // QSaveFile writes to a temporary file and replaces the cache on commit, so an interrupted
        // or failed write leaves the previous cache readable instead of half a guide.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        // Set before the text is written, so the content does not first land in a file with
        // default permissions.
        file.setPermissions(AppPaths::kPrivateFile);
        // Decoding and encoding again turns invalid bytes into replacement characters, so the
        // cache holds valid UTF-8. Well-formed text skips that cost.
        file.write(malformed ? QString::fromUtf8(text).toUtf8() : text);
        file.commit();
    });
    co_await writing;
}

QString CustomEpgService::guideTooLargeMessage() {
    return GuideRefusal(GuideRefusal::Reason::TooLarge).message(true);
}

void CustomEpgService::_refuse(const GuideRefusal& refusal) {
    // Logged where it happened, with the address reduced to its host.
    const QString status = refusal.message(!m_guide->isEmpty());
    // A scheduled refresh that keeps failing for the same reason yields the same text, and
    // listeners are not notified again.
    if (status != m_syncStatus) {
        m_syncStatus = status;
        emit syncStatusChanged();
    }
}

void CustomEpgService::installGuide(std::shared_ptr<const EpgGuide> guide) {
    // The pointer is swapped and the old guide is not modified, so whoever still holds a shared
    // pointer to it can finish reading. Listeners are told after the swap and already find the new
    // guide.
    m_guide = std::move(guide);
    emit guideChanged();
}
