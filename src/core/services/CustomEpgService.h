#pragma once

#include "core/services/EpgGuide.h"
#include "core/utils/Record.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class DatabaseHelper;
class GuideRefusal;
class HttpClient;

// The custom programme guide: downloads an XMLTV file (plain or gzip), parses it off the UI
// thread, keeps every channel's programmes in memory under normalised channel keys, caches the
// text on disk for the next start, and answers what is on a channel now and next.
class CustomEpgService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mappedChannelCount READ mappedChannelCount NOTIFY guideChanged)
    Q_PROPERTY(QString syncStatus READ syncStatus NOTIFY syncStatusChanged)

public:
    using ProgressCallback = std::function<void(const QString& message, double fraction)>;

    // What a download produced: the body, or the reason it failed.
    struct Download {
        bool ok = false;
        QByteArray body;
        QString error;
        int status = 0; // the HTTP status of a refused answer; 0 when none arrived
    };
    using ReceiveCallback = std::function<void(qint64 received, qint64 total)>;
    using Downloader = std::function<QCoro::Task<Download>(QString url, ReceiveCallback)>;
    // A setting's value, or nothing when it is not stored.
    using SettingReader = std::function<QCoro::Task<std::optional<QString>>(QString key)>;
    // The active playlist's guide: its own address, else its Xtream provider's whole guide ("" when
    // there is none).
    using PlaylistGuideReader = std::function<QCoro::Task<QString>()>;

    static constexpr qsizetype kCacheTextLimit = qsizetype(25) * 1048576;
    static constexpr qint64 kRecentSeconds = 900;
    static constexpr int kMaxEntries = 6;

    explicit CustomEpgService(QObject* parent = nullptr);

    // The one instance of the process.
    static CustomEpgService& instance();

    // Once per run: the offset setting, then the cached guide, then a background sync when a
    // guide address is configured.
    QCoro::Task<void> init();

    // Downloads, parses and installs a guide; false (and the previous guide kept) on any failure.
    QCoro::Task<bool> syncCustomEpg(QString url, ProgressCallback onProgress = {},
                                    std::optional<QString> timeOffset = std::nullopt);

    // Up to six programmes of the channel (a stream record), current ones first; nothing when
    // the guide does not know the channel.
    [[nodiscard]] std::optional<RecordList> getEpgForChannel(const Record& channel) const;
    // Every programme of the channel that overlaps [fromSecs, toSecs) (seconds since the epoch,
    // compared after the time offset), in start order; nothing when the guide does not know the
    // channel. What a past day of the channel looked like.
    [[nodiscard]] std::optional<RecordList>
    getEpgForChannelBetween(const Record& channel, qint64 fromSecs, qint64 toSecs) const;

    [[nodiscard]] int mappedChannelCount() const;
    // Why the last sync refused its guide, when the reason is the guide's own (it unpacks past
    // its bound); empty after a sync that succeeded or failed for another reason.
    [[nodiscard]] QString lastSyncError() const { return m_lastSyncError; }
    [[nodiscard]] static QString guideTooLargeMessage();
    // The guide's status line: why the last sync's guide was refused (and that the guide we had
    // stays), empty once a guide was taken.
    [[nodiscard]] QString syncStatus() const { return m_syncStatus; }
    [[nodiscard]] int timeOffsetHours() const { return m_timeOffsetHours; }
    [[nodiscard]] bool isInitialized() const { return m_isInitialized; }
    [[nodiscard]] std::shared_ptr<const EpgGuide> guide() const { return m_guide; }

    [[nodiscard]] static QString normalizeName(const QString& text);
    [[nodiscard]] static int parseOffsetHours(const QString& text);
    // The channel's own guide shift ("tvg_shift", hours, "+1", "-0.5") in seconds; 0 when it
    // names none or one past a day either way.
    [[nodiscard]] static qint64 channelShiftSeconds(const Record& channel);
    // A pure function of the guide text, run on a worker thread.
    [[nodiscard]] static EpgGuide parseXmltvFast(QByteArrayView utf8);
    [[nodiscard]] static QString cacheFilePath();
    // How old a downloaded guide may grow before it is fetched again, by the `epg_auto_refresh`
    // choice; 0 for "On App Startup" (at every start, never while running).
    [[nodiscard]] static qint64 refreshIntervalSecs(const QString& choice);

    // Replaces the whole guide in one step (on the UI thread); readers see the old or the new
    // guide, never a mixture.
    void installGuide(std::shared_ptr<const EpgGuide> guide);

    // Reads settings and the active playlist from `store`; the composition root hands in the
    // process-wide one.
    void useStore(DatabaseHelper& store);
    // Seams to the settings store, the playlists and the network.
    void setSettingReader(SettingReader reader) { m_readSetting = std::move(reader); }
    void setPlaylistGuideReader(PlaylistGuideReader reader) {
        m_readPlaylistGuide = std::move(reader);
    }
    void setDownloader(Downloader downloader) { m_download = std::move(downloader); }
    // Seconds since the epoch, UTC; lookups decide what is current by it.
    void setClock(std::function<qint64()> clock) { m_now = std::move(clock); }

signals:
    void guideChanged();
    void syncStatusChanged();

private:
    // The programmes listed for the channel: by its guide id, then its name, then a name that
    // contains the other.
    static const std::vector<quint32>* _findChannelList(const EpgGuide& guide,
                                                        const Record& channel);
    // The guide offset setting and the channel's own shift together, in seconds.
    [[nodiscard]] qint64 _shiftSecondsFor(const Record& channel) const;
    QCoro::Task<void> _loadTimeOffset();
    QCoro::Task<void> _loadPersistedCache();
    QCoro::Task<void> _autoSyncIfConfigured();
    // Whether the cached guide is older than the chosen refresh schedule allows.
    QCoro::Task<bool> _refreshDue();
    // Arms the background refresh for when the guide falls due, by the chosen schedule.
    QCoro::Task<void> _scheduleRefresh();
    QCoro::Task<void> _refreshInBackground();
    QCoro::Task<void> _persistCache(QByteArray text);
    QCoro::Task<bool> _sync(QString url, ProgressCallback onProgress);
    void _refuse(const GuideRefusal& refusal);

    std::shared_ptr<const EpgGuide> m_guide;
    bool m_isInitialized = false;
    QString m_lastSyncError;
    QString m_syncStatus;
    int m_timeOffsetHours = 0;
    SettingReader m_readSetting;
    PlaylistGuideReader m_readPlaylistGuide;
    Downloader m_download;
    HttpClient* m_httpClient = nullptr;
    std::function<qint64()> m_now;
    QTimer* m_refreshTimer = nullptr;
};
