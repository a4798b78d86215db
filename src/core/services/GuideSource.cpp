/*
 * Picks the address the programme guide is loaded from by trying the candidates in order and
 * returning the first that is filled in. Candidate addresses are trimmed, so one made of blanks
 * counts as absent, and a default-built value stands for no source.
 */
#include "core/services/GuideSource.h"

#include "core/network/XtreamAddress.h"

GuideSource GuideSource::choose(const QString& customAddress,
                                const std::optional<Record>& activePlaylist) {
    if (const QString custom = customAddress.trimmed(); !custom.isEmpty()) {
        return {Kind::Custom, custom};
    }
    return activePlaylist ? ofPlaylist(*activePlaylist) : GuideSource();
}

GuideSource GuideSource::ofPlaylist(const Record& playlist) {
    if (const QString own = record::textOf(playlist, QStringLiteral("epg_url")).trimmed();
        !own.isEmpty()) {
        return {Kind::Playlist, own};
    }
    // Only an Xtream account is known to serve xmltv.php; an M3U list names its guides itself.
    const QString type = record::textOf(playlist, QStringLiteral("type"));
    if (type.compare(QLatin1String("Xtream"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    const QString server = record::textOf(playlist, QStringLiteral("url")).trimmed();
    const QString user = record::textOf(playlist, QStringLiteral("username")).trimmed();
    const QString pass = record::textOf(playlist, QStringLiteral("password")).trimmed();
    // The provider address is built from all three, so one missing part means no source.
    if (server.isEmpty() || user.isEmpty() || pass.isEmpty()) {
        return {};
    }
    const XtreamAddress account(XtreamAddress::cleanBaseUrl(server), user, pass);
    // Fully encoded, so characters in the credentials that have a meaning in a URL stay escaped.
    return {Kind::Provider, account.xmltv().toString(QUrl::FullyEncoded)};
}
