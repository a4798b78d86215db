#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct PlaylistImportState;

// What the download view shows for one import state: the percentage, the status line and the
// four metric cards (live, movies, series, guide). The view only lays these out; the owner of the
// import state copies its fields in on every change.
class DownloadProgressModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage WRITE setStatusMessage NOTIFY changed)
    Q_PROPERTY(qint64 liveCount READ liveCount WRITE setLiveCount NOTIFY changed)
    Q_PROPERTY(qint64 movieCount READ movieCount WRITE setMovieCount NOTIFY changed)
    Q_PROPERTY(qint64 seriesCount READ seriesCount WRITE setSeriesCount NOTIFY changed)
    Q_PROPERTY(QString epgStatus READ epgStatus WRITE setEpgStatus NOTIFY changed)
    Q_PROPERTY(double clampedProgress READ clampedProgress NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    QML_ELEMENT

public:
    struct Card {
        QString icon;
        QString title;
        QString value;
        double fraction = 0;
    };

    using QObject::QObject;

    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QString statusMessage() const { return m_statusMessage; }
    [[nodiscard]] qint64 liveCount() const { return m_liveCount; }
    [[nodiscard]] qint64 movieCount() const { return m_movieCount; }
    [[nodiscard]] qint64 seriesCount() const { return m_seriesCount; }
    [[nodiscard]] QString epgStatus() const { return m_epgStatus; }
    void setProgress(double v);
    void setStatusMessage(const QString& v);
    void setLiveCount(qint64 v);
    void setMovieCount(qint64 v);
    void setSeriesCount(qint64 v);
    void setEpgStatus(const QString& v);
    // Every figure of an import's state at once: what a screen showing the view follows.
    void showImportState(const PlaylistImportState& state);

    [[nodiscard]] double clampedProgress() const;
    [[nodiscard]] QString percentText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QList<Card> cardList() const;
    [[nodiscard]] QVariantList cards() const;

    // A count with "," before every group of three digits from the right; below 1 it is "0".
    [[nodiscard]] static QString formatNumber(qint64 count);

signals:
    void changed();

private:
    double m_progress = 0.0;
    QString m_statusMessage;
    qint64 m_liveCount = 0;
    qint64 m_movieCount = 0;
    qint64 m_seriesCount = 0;
    QString m_epgStatus = QStringLiteral("Processing...");
};
