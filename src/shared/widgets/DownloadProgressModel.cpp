/*
 * Turns the raw figures of a playlist import into the texts and bar fractions a QML view binds to.
 * Setters store a figure and emit the shared changed signal only when it differs; every derived
 * value is computed afresh from the stored fields when read, so nothing derived can go stale.
 * Percentage and cards both start from the clamped progress, which keeps them in step even when
 * the raw value is out of range.
 */
#include "shared/widgets/DownloadProgressModel.h"

#include "core/utils/CountedNoun.h"
#include "core/app/PlaylistImportState.h"

#include <QVariantMap>

#include <cmath>

namespace {

// The return value tells the setter whether to emit, so writing the same value again does not make
// bindings re-evaluate.
template <class T> bool assign(T& member, const T& value) {
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}

// 0 below `from`, 1 from `to`, linear in between.
double ramp(double p, double from, double to) {
    if (p < from) {
        return 0.0;
    }
    if (p >= to) {
        return 1.0;
    }
    // Reached only when from <= p < to, so the divisor is positive. The live card at p = 0.25
    // gives (0.25 - 0.15) / (0.4 - 0.15) = 0.4.
    return (p - from) / (to - from);
}

// A known count wins over progress; only while it is below 1 does `p` choose the placeholder.
QString countOrWaiting(qint64 count, const QString& singular, const QString& plural, double p,
                       double downloadingFrom) {
    if (count >= 1) {
        return DownloadProgressModel::formatNumber(count) + QLatin1Char(' ') +
               nounFor(count, singular, plural);
    }
    return p >= downloadingFrom ? QStringLiteral("Downloading...") : QStringLiteral("Waiting...");
}

} // namespace

void DownloadProgressModel::setProgress(double v) {
    if (assign(m_progress, v)) {
        emit changed();
    }
}
void DownloadProgressModel::setStatusMessage(const QString& v) {
    if (assign(m_statusMessage, v)) {
        emit changed();
    }
}
void DownloadProgressModel::setLiveCount(qint64 v) {
    if (assign(m_liveCount, v)) {
        emit changed();
    }
}
void DownloadProgressModel::setMovieCount(qint64 v) {
    if (assign(m_movieCount, v)) {
        emit changed();
    }
}
void DownloadProgressModel::setSeriesCount(qint64 v) {
    if (assign(m_seriesCount, v)) {
        emit changed();
    }
}
void DownloadProgressModel::setEpgStatus(const QString& v) {
    if (assign(m_epgStatus, v)) {
        emit changed();
    }
}

double DownloadProgressModel::clampedProgress() const {
    // A NaN progress would otherwise draw nothing and print "nan%".
    return std::isnan(m_progress) ? 0.0 : std::clamp(m_progress, 0.0, 1.0);
}

QString DownloadProgressModel::percentText() const {
    // Rounded to hide binary noise (0.45 * 100 is 45.000000000000007, 0.29 * 100 is 28.999...).
    const double scaled = std::floor(clampedProgress() * 100.0 + 1e-9);
    // Floored, not rounded to nearest: 0.999 reads "99%".
    return QString::number(static_cast<int>(scaled)) + QLatin1Char('%');
}

QString DownloadProgressModel::statusText() const {
    return m_statusMessage.isEmpty() ? QStringLiteral("Downloading data...") : m_statusMessage;
}

// The stages overlap the one overall progress in sequence. The guide has no count, so its card
// shows the status text as it is and its bar moves in steps: 0, then 0.5 from 0.85, then 1 from
// 0.95.
QList<DownloadProgressModel::Card> DownloadProgressModel::cardList() const {
    const double p = clampedProgress();
    return {
        {QStringLiteral("live_tv"), QStringLiteral("Live TV Channels"),
         countOrWaiting(m_liveCount, QStringLiteral("channel"), {}, p, 0.2), ramp(p, 0.15, 0.4)},
        {QStringLiteral("movie"), QStringLiteral("Movies"),
         countOrWaiting(m_movieCount, QStringLiteral("movie"), {}, p, 0.5), ramp(p, 0.4, 0.7)},
        {QStringLiteral("video_library"), QStringLiteral("TV Series"),
         countOrWaiting(m_seriesCount, QStringLiteral("series"), QStringLiteral("series"), p, 0.75), ramp(p, 0.7, 0.9)},
        {QStringLiteral("list"), QStringLiteral("EPG (TV Guide)"), m_epgStatus,
         p < 0.85 ? 0.0 : (p >= 0.95 ? 1.0 : 0.5)},
    };
}

QVariantList DownloadProgressModel::cards() const {
    QVariantList out;
    for (const Card& c : cardList()) {
        out.append(QVariantMap{{QStringLiteral("icon"), c.icon},
                               {QStringLiteral("title"), c.title},
                               {QStringLiteral("value"), c.value},
                               {QStringLiteral("fraction"), c.fraction}});
    }
    return out;
}

QString DownloadProgressModel::formatNumber(qint64 count) {
    if (count < 1) {
        return QStringLiteral("0");
    }
    const QString digits = QString::number(count);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4, giving "1,234,567". The i > 0 test prevents a leading comma in "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.append(QLatin1Char(','));
        }
        out.append(digits.at(i));
    }
    return out;
}

// Each setter emits on its own, so one call can signal up to six times, and a directly connected
// slot may read new progress beside old counts.
void DownloadProgressModel::showImportState(const PlaylistImportState& state) {
    setProgress(state.progress);
    setStatusMessage(state.statusMessage);
    setLiveCount(state.liveCount);
    setMovieCount(state.movieCount);
    setSeriesCount(state.seriesCount);
    setEpgStatus(state.epgStatus);
}
