/*
 * Finds a YouTube video for a film or series and turns it into something the player can open.
 * resolveTrailer() walks a chain of sources, from the stored reference through the provider and
 * TMDb to a YouTube search, and the first one that yields an id ends the walk. That id then
 * becomes a direct stream address or, failing that, a watch page address. The provider and TMDb
 * lookups share one HTTP client, while the YouTube steps go through the resolver. A request that
 * fails in one lookup is logged there and counts as "nothing found", so the chain goes on.
 */
#include "core/services/TrailerService.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"
#include "core/services/TrailerSettings.h"
#include "core/services/YtDlpYouTubeResolver.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/utils/JsonText.h"
#include "core/utils/LogCategories.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace {

// Both limits hold for a single request. A lookup that goes through several TMDb keys sends its
// requests one after the other, so its waits can add up.
constexpr int kConnectTimeoutMs = 8000;
constexpr int kReceiveTimeoutMs = 10000;

void logTrailer(const QString& line) {
    qCInfo(lcTrailer).noquote() << QStringLiteral("[Trailer] ") + line;
}

HttpClientOptions trailerClientOptions() {
    return {
        .connectTimeoutMs = kConnectTimeoutMs,
        .receiveTimeoutMs = kReceiveTimeoutMs,
        .defaultHeaders =
            {
                {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                               "(KHTML, like Gecko) Chrome/122.0.0.0 Safari/537.36"},
                {"Accept", "application/json"},
            },
        .statusPolicy = HttpStatusPolicy::Non2xxIsError,
        .maxBodyBytes = AnswerBounds::kTrailerLookup,
    };
}

// Anchored at both ends, so a longer word or a whole address is not taken for an id. Any eleven
// characters of this set pass, whether or not such a video exists.
const QRegularExpression& bareIdPattern() {
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z0-9_-]{11}$"));
    return re;
}

// Not anchored, so the address may sit inside other text. Group 1 holds the eleven characters
// after the part that introduces the id: "youtu.be/abcdefghijk?t=5" gives "abcdefghijk".
const QRegularExpression& addressIdPattern() {
    static const QRegularExpression re(
        QStringLiteral(R"((?:youtube\.com/(?:[^/]+/.+/|(?:v|e(?:mbed)?)/|.*[?&]v=)|youtu\.be/))"
                       R"(([^"&?/\s]{11}))"));
    return re;
}

// Tags providers put in front of a title ("EN - ", "NF | ") and the words that only describe a
// copy ("1080p", "HEVC"): neither helps a search.
const QRegularExpression& leadingTagPattern() {
    // A tag only counts when a dash, colon, bar or slash follows it. "IT - Name" loses its tag,
    // while the bare title "It" stays whole.
    static const QRegularExpression re(
        QStringLiteral(
            R"(^(NF|NETFLIX|AMZN|PRIME|DISNEY|DNP|HBO|MAX|APPLE|ATVP|HULU|PEACOCK|OSN|BEIN|SHD|)"
            R"(VIP|4K|UHD|FHD|HD|SD|EN|ENG|US|UK|AR|ARABIC|FR|FRENCH|ES|SPANISH|DE|GERMAN|IT|)"
            R"(ITALIAN|TR|TURKISH|NL|RU|PT|PL|HIN|HINDI|TAM|KOR|JAP|CN|VOD|MOV|FILM|SERIES|SHOW|)"
            R"(ANIM)\s*[\-\:\|\/]\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& qualityWordPattern() {
    // The word boundaries keep titles intact that merely contain one of these words, such as
    // "Wisdom" with its "sd".
    static const QRegularExpression re(
        QStringLiteral(R"(\b(4k|uhd|fhd|hd|sd|1080p|720p|hevc|h265|x265|x264|multi|dubbed|)"
                       R"(subbed|dual audio)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A JSON body as the provider sent it: an object, or nothing usable.
std::optional<QJsonObject> jsonObject(const QByteArray& body) {
    // Text that does not parse gives a null document, which is not an object either, so broken
    // JSON and a top-level list both end as nullopt.
    const QJsonDocument doc = QJsonDocument::fromJson(body.trimmed());
    if (!doc.isObject()) {
        return std::nullopt;
    }
    return doc.object();
}

// An answer's "results" list; empty when it is missing or not a list.
QJsonArray results(const QJsonObject& answer) {
    return answer.value(QStringLiteral("results")).toArray();
}

// The video TMDb lists that is most likely the trailer: a YouTube trailer or teaser, else any
// YouTube video, else the first one.
QJsonObject pickVideo(const QJsonArray& videos) {
    auto isYouTube = [](const QJsonObject& v) {
        return v.value(QStringLiteral("site")).toString() == QLatin1String("YouTube");
    };
    // List order decides between the two types: a teaser listed before a trailer is the one
    // returned.
    for (const QJsonValue& v : videos) {
        const QJsonObject o = v.toObject();
        const QString type = o.value(QStringLiteral("type")).toString();
        if (isYouTube(o) && (type == QLatin1String("Trailer") || type == QLatin1String("Teaser"))) {
            return o;
        }
    }
    for (const QJsonValue& v : videos) {
        if (isYouTube(v.toObject())) {
            return v.toObject();
        }
    }
    // The caller has already ruled out an empty list, so there is a first entry to fall back on.
    return videos.first().toObject();
}

// Escapes reserved characters too, so a value cannot end its query parameter early: "Tom & Jerry"
// becomes "Tom%20%26%20Jerry". The escaped text is plain ASCII, which is why Latin-1 is enough to
// read it back.
QString encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// TMDb keys travel in the query, so they only go out over https (or to this machine).
bool keepsKeysPrivate(const QUrl& base) {
    if (!base.isValid() || base.host().isEmpty()) {
        return false;
    }
    if (base.scheme() == QLatin1String("https")) {
        return true;
    }
    // Plain http passes only for the name "localhost" or a literal loopback address. QHostAddress
    // does not look names up, so another host name gives a null address and is refused even if it
    // points to this machine.
    const QString host = base.host();
    const QHostAddress address(host);
    return base.scheme() == QLatin1String("http") &&
           (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            (!address.isNull() && address.isLoopback()));
}

QStringList splitKeys(const QString& text) {
    // Commas, blanks and line breaks all separate, alone or in runs: "a, b" gives two keys. Text
    // with nothing but separators gives an empty list, which the TMDb lookup takes as "not set
    // up".
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString trailerErrorText(const std::exception& e) {
    if (const auto* http = dynamic_cast<const HttpError*>(&e)) {
        return http->message();
    }
    return QString::fromUtf8(e.what());
}

} // namespace

TrailerService::TrailerService(AppContainer& container)
    : TrailerService(container.get<StoreAccess>().db(), YtDlpYouTubeResolver::installed()) {}

// `youtube` may be null. The YouTube search and the direct stream are then skipped, and an id
// found elsewhere plays through its watch page.
TrailerService::TrailerService(DatabaseHelper& store, std::unique_ptr<YouTubeResolver> youtube)
    : m_store(store), m_youtube(std::move(youtube)),
      m_client(std::make_unique<HttpClient>(trailerClientOptions())) {}

TrailerService::~TrailerService() = default;

// The strings are taken by value because the coroutine still reads them after it has been
// suspended, when the caller's own strings may be gone.
QCoro::Task<std::optional<TrailerResult>> TrailerService::resolveTrailer(QString trailerReference,
                                                                         bool isSeries,
                                                                         QString streamUrl,
                                                                         QString title) {
    try {
        const QString query = cleanTitleForSearch(title);
        std::optional<QString> id;
        QString source = QStringLiteral("the stored reference");
        // A stored reference that is not blank always yields an id, because extractYouTubeId()
        // hands back text it does not recognise. The provider, TMDb and the search are then not
        // asked at all.
        if (!trailerReference.trimmed().isEmpty()) {
            id = extractYouTubeId(trailerReference);
        }
        if (!id && !streamUrl.isEmpty()) {
            source = QStringLiteral("the provider");
            id = co_await _fetchXtreamTrailer(isSeries, streamUrl);
        }
        // The two remaining sources know the video only by its cleaned title. When cleaning left
        // nothing, both return none without sending a request.
        if (!id || id->isEmpty()) {
            source = QStringLiteral("TMDb");
            id = co_await _fetchTmdbTrailer(query, isSeries);
        }
        if (!id || id->isEmpty()) {
            source = QStringLiteral("a YouTube search");
            id = co_await _searchYouTubeTrailer(query);
        }
        if (!id || id->isEmpty()) {
            logTrailer(QStringLiteral("no trailer found"));
            co_return std::nullopt;
        }
        std::optional<QString> url = co_await _resolveDirectVideoStream(*id);
        const bool direct = url.has_value();
        // Having no direct stream is not a failure: the id is still good for a watch page, so from
        // here on there is always an address to return.
        if (!url) {
            url = co_await watchPageAddress(*id);
        }
        logTrailer(QStringLiteral("trailer from %1, playing %2")
                       .arg(source, direct ? QStringLiteral("a direct stream")
                                           : QStringLiteral("the watch page")));
        // A title made up of tags alone, such as "[HD]", cleans to nothing. The title as given is
        // shown in that case.
        co_return TrailerResult{*url, query.isEmpty() ? title : query};
    } catch (const std::exception& e) {
        // The lookups catch their own request errors, so what arrives here was thrown outside
        // those blocks, for example by a settings read. It ends the whole chain instead of moving
        // on to the next source.
        logTrailer(QStringLiteral("lookup failed: ") + trailerErrorText(e));
    } catch (...) {
        logTrailer(QStringLiteral("lookup failed"));
    }
    co_return std::nullopt;
}

// Takes off everything that would spoil a search by name. "NF | VIP: Dune (2021) 1080p" first
// loses the year, then "NF | ", then "VIP: ", then "1080p", and ends as "Dune" once the blanks are
// trimmed.
QString TrailerService::cleanTitleForSearch(const QString& title) {
    static const QRegularExpression bracketed(QStringLiteral(R"(\[.*?\])"));
    // Needs a bar on both sides, so the single bar in "NF | Name" is left in place for the leading
    // tag pattern.
    static const QRegularExpression barred(QStringLiteral(R"(\|.*?\|)"));
    static const QRegularExpression year(QStringLiteral(R"(\((19\d\d|20\d\d)\))"));
    static const QRegularExpression parenthesised(QStringLiteral(R"(\(.*?\))"));
    static const QRegularExpression leadingSeparators(QStringLiteral(R"(^[\|\-\s]+)"));
    static const QRegularExpression whitespace(QStringLiteral(R"(\s+)"));
    const QString space = QStringLiteral(" ");

    QString t = title.trimmed();
    // The removed spans become a blank instead of nothing, so the words around them do not run
    // together: "Dune[HD]Part" turns into "Dune Part".
    t.replace(bracketed, space);
    t.replace(barred, space);
    t.replace(year, space);
    t.replace(parenthesised, space);
    // Twice: titles often carry two stacked tags ("NF | VIP: Name").
    t.remove(leadingTagPattern());
    // The pattern is tied to the start of the text, so one call takes one tag, and the second tag
    // only reaches the start once the first is gone.
    t.remove(leadingTagPattern());
    t.remove(leadingSeparators);
    t.remove(qualityWordPattern());
    // Has to come after the removals above, since they leave runs of blanks in the middle of the
    // title.
    t.replace(whitespace, space);
    return t.trimmed();
}

// Returns none only for blank text. A bare id comes back as it is, an address is cut down to its
// id, and anything else is returned trimmed, so callers cannot rely on getting eleven characters.
std::optional<QString> TrailerService::extractYouTubeId(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    if (bareIdPattern().match(t).hasMatch()) {
        return t;
    }
    if (const auto m = addressIdPattern().match(t); m.hasMatch()) {
        return m.captured(1);
    }
    return t;
}

QCoro::Task<std::optional<QString>> TrailerService::_fetchXtreamTrailer(bool isSeries,
                                                                        QString streamUrl) {
    const QString kind = isSeries ? QStringLiteral("series") : QStringLiteral("movie");
    // The slashes on both sides demand a whole path segment. An address of another kind, such as a
    // film's when a series is asked for, returns none without a request.
    if (!streamUrl.contains(QLatin1Char('/') + kind + QLatin1Char('/'))) {
        co_return std::nullopt;
    }
    const QStringList parts = streamUrl.split(QLatin1Char('/'));
    // Credentials and id are counted from the end of the address, so there must be enough segments
    // for those positions to exist.
    if (parts.size() < 5) {
        co_return std::nullopt;
    }
    const QString last = parts.at(parts.size() - 1);
    // Without a dot indexOf() gives -1, and left(-1) returns the whole string, so an id without an
    // extension survives.
    const QString id = last.left(last.indexOf(QLatin1Char('.')));
    // Path segments may carry escapes, such as "%40" for "@", so user and password are decoded
    // before the account is built from them.
    const QString password = QUrl::fromPercentEncoding(parts.at(parts.size() - 2).toUtf8());
    const QString user = QUrl::fromPercentEncoding(parts.at(parts.size() - 3).toUtf8());
    // Everything before the kind segment is the server, including a path prefix if it has one. The
    // check at the top makes sure that the segment is found.
    const QString server = parts.mid(0, parts.indexOf(kind)).join(QLatin1Char('/'));
    const XtreamAddress account(server, user, password);
    const QUrl url =
        isSeries
            ? account.api(QStringLiteral("get_series_info"), {{QStringLiteral("series_id"), id}})
            : account.api(QStringLiteral("get_vod_info"), {{QStringLiteral("vod_id"), id}});
    try {
        auto request = m_client->get(url);
        const HttpResponse response = co_await std::move(request);
        if (response.status != 200) {
            co_return std::nullopt;
        }
        const auto answer = jsonObject(response.body);
        if (!answer) {
            co_return std::nullopt;
        }
        // toObject() turns a missing "info", or one sent as a list, into an empty object, so the
        // fields below can be read without further checks.
        const QJsonObject info = answer->value(QStringLiteral("info")).toObject();
        // Providers often send an empty "youtube_trailer" next to a filled "trailer".
        QString trailer = jsontext::scalar(info.value(QStringLiteral("youtube_trailer"))).trimmed();
        if (trailer.isEmpty()) {
            trailer = jsontext::scalar(info.value(QStringLiteral("trailer"))).trimmed();
        }
        if (trailer.isEmpty()) {
            co_return std::nullopt;
        }
        co_return extractYouTubeId(trailer);
    } catch (const std::exception& e) {
        logTrailer(QStringLiteral("provider lookup failed: ") + trailerErrorText(e));
    }
    co_return std::nullopt;
}

// Makes two requests per key: a search by title, then the video list of the first hit. A key that
// leads to no video, for whatever reason, gives way to the next one, and the first video key found
// is returned.
QCoro::Task<std::optional<QString>> TrailerService::_fetchTmdbTrailer(QString query,
                                                                      bool isSeries) {
    if (query.isEmpty()) {
        co_return std::nullopt;
    }
    auto baseRead =
        m_store.getSetting(settingkeys::kTmdbApiBase, trailersettings::kDefaultTmdbApiBase);
    QString base = (co_await std::move(baseRead)).value_or(QString()).trimmed();
    auto keysRead =
        m_store.getSetting(settingkeys::kTmdbApiKeys, trailersettings::kDefaultTmdbApiKeys);
    const QStringList keys = splitKeys((co_await std::move(keysRead)).value_or(QString()));
    // Without keys this source is switched off, quietly and before the address is looked at.
    if (keys.isEmpty()) {
        co_return std::nullopt;
    }
    // The paths below are appended directly, so the base must end in a slash. An empty base
    // becomes "/", which has no host and is refused by the next check.
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    if (!keepsKeysPrivate(QUrl(base))) {
        logTrailer(QStringLiteral("TMDb lookup skipped: its address must use https"));
        co_return std::nullopt;
    }
    const QString kind = isSeries ? QStringLiteral("tv") : QStringLiteral("movie");
    for (const QString& key : keys) {
        try {
            const QString apiKey = encodeComponent(key);
            // The title and the key are already escaped, so the address is read as encoded text to
            // keep "%26" from being escaped again or turned back into "&".
            const QUrl searchUrl = QUrl::fromEncoded(
                (base + QStringLiteral("search/") + kind + QStringLiteral("?api_key=") + apiKey +
                 QStringLiteral("&query=") + encodeComponent(query) +
                 QStringLiteral("&include_adult=false"))
                    .toUtf8());
            auto searchRequest = m_client->get(searchUrl);
            const HttpResponse search = co_await std::move(searchRequest);
            if (search.status != 200) {
                continue;
            }
            const auto found = jsonObject(search.body);
            const QJsonArray hits = found ? results(*found) : QJsonArray();
            if (hits.isEmpty()) {
                continue;
            }
            // TMDb sends its ids as JSON numbers, for which QJsonValue::toString() would return an
            // empty string.
            const QString tmdbId =
                jsontext::scalar(hits.first().toObject().value(QStringLiteral("id")));
            if (tmdbId.isEmpty()) {
                continue;
            }
            const QUrl videosUrl =
                QUrl::fromEncoded((base + kind + QLatin1Char('/') + encodeComponent(tmdbId) +
                                   QStringLiteral("/videos?api_key=") + apiKey)
                                      .toUtf8());
            auto videosRequest = m_client->get(videosUrl);
            const HttpResponse videos = co_await std::move(videosRequest);
            if (videos.status != 200) {
                continue;
            }
            const auto listed = jsonObject(videos.body);
            const QJsonArray list = listed ? results(*listed) : QJsonArray();
            if (list.isEmpty()) {
                continue;
            }
            const QString videoKey =
                jsontext::scalar(pickVideo(list).value(QStringLiteral("key"))).trimmed();
            if (!videoKey.isEmpty()) {
                co_return videoKey;
            }
        } catch (const std::exception& e) {
            // Caught inside the loop, so a request that throws for one key does not keep the
            // remaining keys from being tried.
            logTrailer(QStringLiteral("TMDb lookup failed: ") + trailerErrorText(e));
        }
    }
    co_return std::nullopt;
}

// Last source in the chain. It asks for a single result and takes it as it comes, without
// comparing its title to the query.
QCoro::Task<std::optional<QString>> TrailerService::_searchYouTubeTrailer(QString query) {
    if (query.isEmpty() || !m_youtube) {
        co_return std::nullopt;
    }
    try {
        auto search = m_youtube->searchVideos(query + QStringLiteral(" official trailer"), 1);
        const QStringList ids = co_await std::move(search);
        if (!ids.isEmpty() && !ids.first().isEmpty()) {
            co_return ids.first();
        }
    } catch (const std::exception& e) {
        logTrailer(QStringLiteral("YouTube search failed: ") + trailerErrorText(e));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TrailerService::_resolveDirectVideoStream(QString videoId) {
    if (!m_youtube) {
        co_return std::nullopt;
    }
    try {
        auto read = m_youtube->muxedStreams(videoId);
        const QList<YouTubeResolver::MuxedStream> streams = co_await std::move(read);
        // Picks the highest bitrate, and the first of several equal ones. An empty list gives
        // end(), which has to be ruled out before `best` is dereferenced.
        const auto best =
            std::max_element(streams.begin(), streams.end(),
                             [](const auto& a, const auto& b) { return a.bitrate < b.bitrate; });
        if (best != streams.end() && !best->url.isEmpty()) {
            co_return best->url;
        }
    } catch (const std::exception& e) {
        logTrailer(QStringLiteral("YouTube manifest failed: ") + trailerErrorText(e));
    }
    co_return std::nullopt;
}

// Builds the address for an id that has no direct stream. The escaped id is appended with nothing
// in between, so a configured base must end exactly where the id belongs.
QCoro::Task<QString> TrailerService::watchPageAddress(QString videoId) {
    auto read = m_store.getSetting(settingkeys::kYouTubeWatchBase,
                                   trailersettings::kDefaultYouTubeWatchBase);
    QString base = (co_await std::move(read)).value_or(QString()).trimmed();
    // A setting saved as blanks is empty after trimming and counts as not set; without this the
    // address would consist of the id alone.
    if (base.isEmpty()) {
        base = trailersettings::kDefaultYouTubeWatchBase;
    }
    // A reference that is not an id stays a single query value.
    co_return base + encodeComponent(videoId);
}
