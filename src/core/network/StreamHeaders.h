#pragma once

#include "core/database/CatalogueColumns.h"
#include "core/utils/Record.h"

#include <QMap>
#include <QString>

#include <optional>

// The request headers a catalogue row asks its stream to be opened with: some providers only
// serve a channel to a given User-Agent or Referer, which their playlists name per channel.
class StreamHeaders {
public:
    StreamHeaders() = delete;

    // "User-Agent", "Referer" and "Origin" from the row's http_user_agent, http_referrer and
    // http_origin; nothing when the row names none, so that the player keeps its own defaults.
    [[nodiscard]] static std::optional<QMap<QString, QString>> of(const Record& row) {
        QMap<QString, QString> headers;
        const QString agent = record::textOf(row, columns::kHttpUserAgent).trimmed();
        const QString referrer = record::textOf(row, columns::kHttpReferrer).trimmed();
        const QString origin = record::textOf(row, columns::kHttpOrigin).trimmed();
        if (!agent.isEmpty()) {
            headers.insert(QStringLiteral("User-Agent"), agent);
        }
        if (!referrer.isEmpty()) {
            headers.insert(QStringLiteral("Referer"), referrer);
        }
        if (!origin.isEmpty()) {
            headers.insert(QStringLiteral("Origin"), origin);
        }
        if (headers.isEmpty()) {
            return std::nullopt;
        }
        return headers;
    }
};
