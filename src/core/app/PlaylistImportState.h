#pragma once

#include <QString>

#include <optional>

// What the import holder publishes: one immutable value, replaced as a whole on every change.
struct PlaylistImportState {
    bool isImporting = false;
    QString statusMessage;
    double progress = 0.0;
    qint64 liveCount = 0;
    qint64 movieCount = 0;
    qint64 seriesCount = 0;
    QString epgStatus = QStringLiteral("Processing...");

    // A new value with the given progress; every other field is taken from the arguments that
    // are given and from this value otherwise.
    [[nodiscard]] PlaylistImportState
    copyWith(double newProgress, std::optional<bool> newIsImporting = std::nullopt,
             std::optional<QString> newStatusMessage = std::nullopt,
             std::optional<qint64> newLiveCount = std::nullopt,
             std::optional<qint64> newMovieCount = std::nullopt,
             std::optional<qint64> newSeriesCount = std::nullopt,
             std::optional<QString> newEpgStatus = std::nullopt) const {
        PlaylistImportState next = *this;
        next.progress = newProgress;
        if (newIsImporting) {
            next.isImporting = *newIsImporting;
        }
        if (newStatusMessage) {
            next.statusMessage = *newStatusMessage;
        }
        if (newLiveCount) {
            next.liveCount = *newLiveCount;
        }
        if (newMovieCount) {
            next.movieCount = *newMovieCount;
        }
        if (newSeriesCount) {
            next.seriesCount = *newSeriesCount;
        }
        if (newEpgStatus) {
            next.epgStatus = *newEpgStatus;
        }
        return next;
    }

    friend bool operator==(const PlaylistImportState&, const PlaylistImportState&) = default;
};
