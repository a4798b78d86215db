#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Reads the web panel's answers. The device look-up and the add call both answer
// {"playlists": [...]}; entries that are not objects are not playlists and are dropped.
class WebPanelAnswer {
public:
    // The answer's playlists; nothing when the body is not a JSON object.
    [[nodiscard]] static std::optional<QList<QJsonObject>> playlists(const QByteArray& body);

    // A playlist's field as text: panel values are texts, numbers or flags, all compared as text.
    [[nodiscard]] static QString field(const QJsonObject& entry, const QString& key);

    // The panel's id of the playlist an add call just stored: the entry with that link (and user,
    // when one is given), else the last one; empty when the answer names none.
    [[nodiscard]] static QString addedId(const QList<QJsonObject>& playlists, const QString& url,
                                         const QString& username);
};
