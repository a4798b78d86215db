#pragma once

#include "core/utils/Record.h"

#include <QString>

#include <optional>

// Where the programme guide comes from: the user's own guide address first; else the active
// playlist's guide address (typed with the playlist, or named in an M3U list's header); else,
// for an Xtream account, the provider's whole guide at xmltv.php. The address of the last one
// carries the account's credentials: log only HttpClient::redactedAddress of it.
class GuideSource {
public:
    enum class Kind { None, Custom, Playlist, Provider };

    [[nodiscard]] static GuideSource choose(const QString& customAddress,
                                            const std::optional<Record>& activePlaylist);
    // The playlist's part of the choice (no custom address set).
    [[nodiscard]] static GuideSource ofPlaylist(const Record& playlist);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& address() const { return m_address; }
    [[nodiscard]] bool isNone() const { return m_kind == Kind::None; }

private:
    GuideSource() = default;
    GuideSource(Kind kind, QString address) : m_kind(kind), m_address(std::move(address)) {}

    Kind m_kind = Kind::None;
    QString m_address;
};
