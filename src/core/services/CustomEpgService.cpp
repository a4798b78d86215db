#include "core/services/CustomEpgService.h"

#include "core/database/SettingKeys.h"
#include "core/services/GuideUnpacker.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/services/XmltvScanner.h"
#include "core/services/XmltvText.h"
#include "core/utils/AppPaths.h"
#include "core/utils/LargeBuffer.h"
#include "core/utils/LogCategories.h"
#include "core/utils/MemoryRelease.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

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
        }
        co_return result;
    };
    m_now = [] { return QDateTime::currentSecsSinceEpoch(); };
}

void CustomEpgService::useStore(DatabaseHelper& store) {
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
        co_return playlist ? record::textOf(*playlist, QStringLiteral("epg_url")) : QString();
    };
}

CustomEpgService& CustomEpgService::instance() {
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
    m_isInitialized = true;
    const QPointer<CustomEpgService> alive(this);
    co_await _loadTimeOffset();
    if (!alive) {
        co_return;
    }
    co_await _loadPersistedCache();
    if (!alive) {
        co_return;
    }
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
    const qint64 age = cache.exists() ? m_now() - cache.lastModified().toSecsSinceEpoch() : 0;
    // Never sooner than a minute: a guide that just failed is not asked for again at once.
    const qint64 wait = std::max<qint64>(interval - age, 60);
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
    if (timeOffset) {
        m_timeOffsetHours = parseOffsetHours(*timeOffset);
    }
    // Playlists name several guides in one header, separated by commas: the first that gives
    // a guide is used.
    QStringList addresses = url.split(u',', Qt::SkipEmptyParts);
    for (QString& address : addresses) {
        address = address.trimmed();
    }
    const bool several = addresses.size() > 1 &&
                         std::all_of(addresses.cbegin(), addresses.cend(), [](const QString& a) {
                             return a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                                    a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
                         });
    if (!several) {
        addresses = {url};
    }
    m_lastSyncError.clear();
    for (const QString& address : std::as_const(addresses)) {
        bool ok = false;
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
    const ProgressCallback report = [onProgress](const QString& message, double fraction) {
        if (onProgress) {
            onProgress(message, fraction);
        }
    };
    report(QStringLiteral("Connecting to EPG source..."), 0.1);
    const ReceiveCallback onReceive = [report](qint64 received, qint64 total) {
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
        co_return false;
    }
    if (download.body.isEmpty()) {
        co_return false;
    }

    report(QStringLiteral("Decompressing XMLTV data..."), 0.7);
    const QByteArray body = std::exchange(download.body, QByteArray());
    // Nothing when the guide unpacks past its bounds.
    QFuture<std::optional<QByteArray>> inflating =
        QtConcurrent::run([body]() -> std::optional<QByteArray> {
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
        m_lastSyncError = guideTooLargeMessage();
        qCDebug(lcGuide).noquote() << "[CustomEpg]" << m_lastSyncError;
        report(m_lastSyncError, 1.0);
        MemoryRelease::soon();
        co_return false;
    }
    QByteArray text = std::move(*inflated);

    report(QStringLiteral("Parsing channel programs & schedules..."), 0.85);
    QFuture<GuidePtr> parsing = QtConcurrent::run([text]() -> GuidePtr {
        if (!XmltvText::isWhole(text)) {
            qCDebug(lcGuide).noquote()
                << "[CustomEpg] the guide ends before its closing tag; the one we "
                   "have is kept";
            return nullptr;
        }
        return std::make_shared<const EpgGuide>(parseXmltvFast(text));
    });
    GuidePtr parsed;
    parsed = co_await parsing;
    if (!alive || !parsed || parsed->isEmpty()) {
        co_return false;
    }
    installGuide(std::move(parsed));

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
        if (XmltvText::textLength(text, kCacheTextLimit, &malformed) >= kCacheTextLimit) {
            return; // too large to keep on disk; the guide stays in memory only
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        file.setPermissions(AppPaths::kPrivateFile);
        file.write(malformed ? QString::fromUtf8(text).toUtf8() : text);
        file.commit();
    });
    co_await writing;
}

QString CustomEpgService::guideTooLargeMessage() {
    return QStringLiteral("The guide is larger than %1 GB once unpacked; the guide we had is kept")
        .arg(XmltvText::kMaxInflatedBytes >> 30);
}

void CustomEpgService::installGuide(std::shared_ptr<const EpgGuide> guide) {
    m_guide = std::move(guide);
    emit guideChanged();
}

int CustomEpgService::mappedChannelCount() const {
    return int(m_guide->keyCount());
}

const std::vector<quint32>* CustomEpgService::_findChannelList(const EpgGuide& guide,
                                                               const Record& channel) {
    const QString name = record::textOf(channel, QStringLiteral("name"));
    QString id;
    if (!record::isNull(channel.value(QStringLiteral("epg_channel_id")))) {
        id = record::textOf(channel, QStringLiteral("epg_channel_id"));
    } else {
        id = record::textOf(channel, QStringLiteral("tvg_id"));
    }

    // An id or name that normalises to nothing (only symbols) names no channel at all.
    const std::vector<quint32>* list = nullptr;
    if (const QString key = normalizeName(id); !key.isEmpty()) {
        list = guide.find(key);
    }
    if (const QString key = normalizeName(name); !list && !key.isEmpty()) {
        list = guide.find(key);
        if (!list && key.size() >= 4) {
            const QStringList& keys = guide.keys();
            for (qsizetype k = 0; k < keys.size(); ++k) {
                const QString& candidate = keys[k];
                if (candidate.size() >= 4 && (candidate.contains(key) || key.contains(candidate))) {
                    list = &guide.listAt(k);
                    break;
                }
            }
        }
    }
    return list;
}

std::optional<RecordList> CustomEpgService::getEpgForChannelBetween(const Record& channel,
                                                                    qint64 fromSecs,
                                                                    qint64 toSecs) const {
    const std::shared_ptr<const EpgGuide> guide = m_guide;
    if (guide->isEmpty()) {
        return std::nullopt;
    }
    const std::vector<quint32>* list = _findChannelList(*guide, channel);
    if (!list || list->empty()) {
        return std::nullopt;
    }
    const qint64 shift = _shiftSecondsFor(channel);
    std::vector<quint32> chosen;
    for (const quint32 i : *list) {
        const EpgEntry& e = guide->entry(i);
        if (e.start + shift < toSecs && e.stop + shift > fromSecs) {
            chosen.push_back(i);
        }
    }
    std::stable_sort(chosen.begin(), chosen.end(), [&guide](quint32 a, quint32 b) {
        return guide->entry(a).start < guide->entry(b).start;
    });
    RecordList out;
    out.reserve(qsizetype(chosen.size()));
    for (const quint32 i : chosen) {
        out.append(guide->program(i).toMap(shift));
    }
    return out;
}

std::optional<RecordList> CustomEpgService::getEpgForChannel(const Record& channel) const {
    const std::shared_ptr<const EpgGuide> guide = m_guide;
    if (guide->isEmpty()) {
        return std::nullopt;
    }
    const std::vector<quint32>* list = _findChannelList(*guide, channel);
    if (!list || list->empty()) {
        return std::nullopt;
    }

    std::vector<quint32> sorted(*list);
    std::stable_sort(sorted.begin(), sorted.end(), [&guide](quint32 a, quint32 b) {
        return guide->entry(a).start < guide->entry(b).start;
    });
    const qint64 shift = _shiftSecondsFor(channel);
    const qint64 recent = m_now() - kRecentSeconds;
    std::vector<quint32> chosen;
    for (const quint32 i : sorted) {
        if (guide->entry(i).stop + shift > recent) {
            chosen.push_back(i);
        }
    }
    if (chosen.empty()) {
        chosen = std::move(sorted);
    }
    RecordList out;
    for (size_t i = 0; i < chosen.size() && i < size_t(kMaxEntries); ++i) {
        out.append(guide->program(chosen[i]).toMap(shift));
    }
    return out;
}

qint64 CustomEpgService::channelShiftSeconds(const Record& channel) {
    bool ok = false;
    const double hours =
        record::textOf(channel, QStringLiteral("tvg_shift")).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(hours) || std::abs(hours) > 24) {
        return 0;
    }
    return std::llround(hours * 3600);
}

qint64 CustomEpgService::_shiftSecondsFor(const Record& channel) const {
    return qint64(m_timeOffsetHours) * 3600 + channelShiftSeconds(channel);
}

QString CustomEpgService::normalizeName(const QString& text) {
    return XmltvScanner::normalizeName(text);
}

int CustomEpgService::parseOffsetHours(const QString& text) {
    // The first signed whole number in the text: "+2 Hours" -> 2, "0 Hours (UTC)" -> 0.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype digits = i;
        if (text[i] == u'+' || text[i] == u'-') {
            ++digits;
        }
        if (digits >= text.size() || !(text[digits] >= u'0' && text[digits] <= u'9')) {
            continue;
        }
        qsizetype end = digits;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
            ++end;
        }
        bool ok = false;
        const int value = QStringView(text).sliced(i, end - i).toInt(&ok);
        return ok ? value : 0;
    }
    return 0;
}

EpgGuide CustomEpgService::parseXmltvFast(QByteArrayView utf8) {
    // Titles are chosen in the interface's language where a guide offers several; a process
    // without a language of its own (the "C" locale) reads English ones.
    QString language = QLocale().name().section(u'_', 0, 0);
    if (language.isEmpty() || language == QLatin1String("C")) {
        language = QStringLiteral("en");
    }
    return XmltvScanner::scan(utf8, 2, language.toLatin1());
}
