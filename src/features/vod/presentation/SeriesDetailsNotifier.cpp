/*
 * Loads the information and episodes of one series and publishes them as a state, with a single
 * substitute episode when the provider yields none. loadSeriesDetails numbers the load and resets
 * the state; _load then gathers server, account and series id from the record's address or a
 * stored playlist, sends the request and has the reply parsed on a worker thread. A load overtaken
 * by a newer one ends without publishing. episodeStreamUrl stands apart from this path and works
 * only from its arguments.
 */
#include "features/vod/presentation/SeriesDetailsNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString kDefaultExtension = QStringLiteral("mp4");

// Text of a value, or nothing when it is absent or null.
std::optional<QString> textOrNone(const QVariant& v) {
    if (record::isNull(v)) {
        return std::nullopt;
    }
    return v.toString();
}

// Absent and empty count the same here, whereas textOrNone keeps an empty text as a value.
bool missing(const std::optional<QString>& v) {
    return !v || v->isEmpty();
}

QString stripTrailingSlashes(QString text) {
    while (text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    return text;
}

// After this "info" is a map in the episode record, also when the server left it out or sent null,
// so readers can look inside without testing its type.
Record episodeRecord(const QJsonValue& value) {
    Record episode = value.toObject().toVariantMap();
    // Some servers send "info": [] for an episode without details.
    if (episode.value(QStringLiteral("info")).typeId() != QMetaType::QVariantMap) {
        episode.insert(QStringLiteral("info"), QVariantMap{});
    }
    return episode;
}

// Searches the list instead of using a map, so seasons stay in the order of their first episode:
// episodes of seasons 2, 1, 2 give the groups "2", "1".
void appendTo(SeasonEpisodes& seasons, const QString& key, const Record& episode) {
    for (auto& season : seasons) {
        if (season.first == key) {
            season.second.append(episode);
            return;
        }
    }
    seasons.append({key, RecordList{episode}});
}

// A season sent as the number 2 and one sent as the text "2" both become the key "2" and share a
// group. Only an absent or null season takes the fallback.
QString seasonOf(const QJsonObject& episode, const QString& fallback) {
    const QJsonValue season = episode.value(QStringLiteral("season"));
    if (season.isUndefined() || season.isNull()) {
        return fallback;
    }
    return season.toVariant().toString();
}

// The member names of the top-level "episodes" object in the order they appear in the text;
// empty when the text does not have that shape.
QStringList episodeKeysInOrder(const QByteArray& b) {
    // A small scanner over the raw bytes. All the lambdas below share the cursor i, and each
    // leaves it just past what it has read, so the order of their calls matters.
    const qsizetype n = b.size();
    qsizetype i = 0;
    const auto ws = [&] {
        while (i < n && (b[i] == ' ' || b[i] == '\n' || b[i] == '\r' || b[i] == '\t')) {
            ++i;
        }
    };
    // Expects i at the opening quote and leaves it after the closing one. A null `out` skips the
    // string without decoding it; false means the text ended inside the string.
    const auto readString = [&](QString* out) {
        const qsizetype start = i++;
        while (i < n && b[i] != '"') {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string.
            i += b[i] == '\\' ? 2 : 1;
        }
        if (i >= n) {
            return false;
        }
        ++i;
        if (out) {
            const QByteArray wrapped = '[' + b.mid(start, i - start) + ']';
            *out = QJsonDocument::fromJson(wrapped).array().at(0).toString();
        }
        return true;
    };
    const auto skipValue = [&] {
        ws();
        if (i >= n) {
            return false;
        }
        if (b[i] == '"') {
            return readString(nullptr);
        }
        if (b[i] == '{' || b[i] == '[') {
            // Counts braces and brackets together: for {"a":[1]} the depth runs 1, 2, 1, 0, and
            // the value ends at 0. Strings are skipped whole, so a bracket inside one is not
            // counted.
            int depth = 0;
            while (i < n) {
                const char c = b[i];
                if (c == '"') {
                    if (!readString(nullptr)) {
                        return false;
                    }
                    // readString has already moved i past the string; the increment below would
                    // lose a byte.
                    continue;
                }
                if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) {
                        ++i;
                        return true;
                    }
                }
                ++i;
            }
            return false;
        }
        // A number, true, false or null ends at the next delimiter, which is left in place for
        // members() to read.
        while (i < n && b[i] != ',' && b[i] != '}' && b[i] != ']') {
            ++i;
        }
        return true;
    };
    // Walks the members of the object at i, calling onMember(key) with i at the value; onMember
    // must consume the value.
    const auto members = [&](const auto& onMember) {
        ws();
        if (i >= n || b[i] != '{') {
            return false;
        }
        ++i;
        ws();
        if (i < n && b[i] == '}') {
            ++i;
            return true;
        }
        // Each round reads one key, its colon and its value. After a comma another quoted key must
        // follow, so a trailing comma ends the walk with false.
        while (i < n) {
            ws();
            QString key;
            if (i >= n || b[i] != '"' || !readString(&key)) {
                return false;
            }
            ws();
            if (i >= n || b[i] != ':') {
                return false;
            }
            ++i;
            ws();
            if (!onMember(key)) {
                return false;
            }
            ws();
            if (i < n && b[i] == ',') {
                ++i;
                continue;
            }
            if (i < n && b[i] == '}') {
                ++i;
                return true;
            }
            return false;
        }
        return false;
    };
    QStringList keys;
    // The result is not used: if the text breaks off, the keys found so far are returned, and
    // parseSeriesInfo compares their number with the parsed object.
    members([&](const QString& key) {
        // Only a member of the root gets here. An "episodes" nested in another value is passed
        // over by skipValue.
        if (key != QLatin1String("episodes") || i >= n || b[i] != '{') {
            return skipValue();
        }
        // A repeated "episodes" object starts the list again, so the names of two objects are not
        // mixed.
        keys.clear();
        return members([&](const QString& season) {
            keys.append(season);
            return skipValue();
        });
    });
    return keys;
}

} // namespace

// The container is not used; the shared database helper serves as the store.
SeriesDetailsNotifier::SeriesDetailsNotifier(AppContainer& /*container*/)
    : SeriesDetailsNotifier(DatabaseHelper::instance()) {}

// Only a pointer to the store is kept, so the store must outlive the notifier. The status policy
// lets replies such as 404 come back as responses, which _load tells apart from having no response
// at all.
SeriesDetailsNotifier::SeriesDetailsNotifier(DatabaseHelper& store)
    : m_store(&store),
      m_http(
          new HttpClient(HttpClientOptions{.connectTimeoutMs = 10000,
                                           .receiveTimeoutMs = 20000,
                                           .defaultHeaders = {{"User-Agent", "REZAZiduzoreViv"},
                                                              {"Accept", "*/*"}},
                                           .statusPolicy = HttpStatusPolicy::EveryStatusIsResponse},
                         this)) {}

SeriesDetailsNotifier::~SeriesDetailsNotifier() = default;

// The state is replaced before the signal goes out, so a listener that reads it back sees the new
// value.
void SeriesDetailsNotifier::setState(SeriesDetailsState state) {
    m_state = std::move(state);
    emit stateChanged();
}

void SeriesDetailsNotifier::selectSeason(const QString& key) {
    setState(m_state.copyWith(std::nullopt, std::nullopt, std::nullopt, key));
}

QCoro::Task<> SeriesDetailsNotifier::loadSeriesDetails(Record record) {
    // The number is raised before the state is reset, which makes loads still in flight stale at
    // once. The local copy also lets a load started by a listener of stateChanged overtake this
    // one.
    const quint64 generation = ++m_generation;
    setState(SeriesDetailsState{});
    co_await _load(std::move(record), generation);
}

// Both parameters are taken by value so that they live in the coroutine across its suspensions.
QCoro::Task<> SeriesDetailsNotifier::_load(Record record, quint64 generation) {
    QPointer<SeriesDetailsNotifier> self(this);
    // `self` is tested first because the notifier may be destroyed while the coroutine waits, and
    // m_generation can be read only while it exists.
    const auto current = [&] { return self && generation == m_generation; };
    bool failed = false;
    std::optional<QString> id;
    try {
        // "stream_id" is used only when "series_id" is absent or null; an empty "series_id" stays
        // as it is and is dealt with further down.
        std::optional<QString> candidate = textOrNone(record.value(QStringLiteral("series_id")));
        if (!candidate) {
            candidate = textOrNone(record.value(QStringLiteral("stream_id")));
        }
        std::optional<QString> server;
        std::optional<QString> user;
        std::optional<QString> password;
        static const QRegularExpression layout(
            QStringLiteral(R"((https?://[^/]+(?:/[^/]+)*?)/series/([^/]+)/([^/]+)/([^/\?]+))"));
        const QString address = record::textOf(record, QStringLiteral("stream_url")).trimmed();
        // An address ending in "/series/u/p/123.mp4" gives the user "u", the password "p" and the
        // id "123", with the part before "/series/" as the server. A path in front of "/series/"
        // stays part of the server.
        const QRegularExpressionMatch match = layout.match(address);
        if (match.hasMatch()) {
            server = match.captured(1);
            user = match.captured(2);
            password = match.captured(3);
            id = match.captured(4).section(QLatin1Char('.'), 0, 0);
            // The record's own id wins over the one in the address, unless it is empty or "0".
            if (candidate && !candidate->isEmpty() && *candidate != QLatin1String("0")) {
                id = candidate;
            }
        } else {
            id = candidate;
        }

        // The playlist is read only when the address and the record leave a gap, and it fills only
        // the missing values. The active playlist comes first, the latest one serves when none is
        // active.
        if (!server || !user || !password || missing(id)) {
            auto activeRead = m_store->getActivePlaylist();
            std::optional<Record> playlist = co_await std::move(activeRead);
            if (!playlist) {
                auto latestRead = m_store->getLatestPlaylist();
                playlist = co_await std::move(latestRead);
            }
            if (!current()) {
                co_return;
            }
            if (playlist) {
                if (!server) {
                    std::optional<QString> url = textOrNone(playlist->value(QStringLiteral("url")));
                    if (!url) {
                        url = textOrNone(playlist->value(QStringLiteral("server_url")));
                    }
                    if (url) {
                        server = stripTrailingSlashes(*url);
                    }
                }
                if (!user) {
                    user = textOrNone(playlist->value(QStringLiteral("username")));
                }
                if (!password) {
                    password = textOrNone(playlist->value(QStringLiteral("password")));
                }
                if (missing(id)) {
                    // Last resort for the id. An empty text is passed over here, so "stream_id"
                    // still gets its turn after an empty "id".
                    for (const char* key : {"id", "stream_id"}) {
                        const auto value = textOrNone(record.value(QString::fromLatin1(key)));
                        if (!missing(value)) {
                            id = value;
                            break;
                        }
                    }
                }
            }
        }

        if (server && user && password && !missing(id)) {
            // Account values are percent-encoded so that a password holding "&" or "#" cannot
            // end or extend the query.
            const QUrl url =
                XtreamAddress(*server, *user, *password)
                    .api(QStringLiteral("get_series_info"), {{QStringLiteral("series_id"), *id}});
            auto request = m_http->get(url);
            const HttpResponse response = co_await std::move(request);
            if (!current()) {
                co_return;
            }
            // No response counts as a failure, and the fallback then takes the record's "id".
            // Another status than 200, or a reply without seasons, is no failure and keeps the id
            // worked out above.
            if (!response.hasResponse) {
                failed = true;
            } else if (response.status == 200) {
                const QByteArray body = response.body;
                // Parsing a long episode list would hold up the calling thread. The lambda
                // captures only the body, so the worker does not touch the notifier's members.
                QFuture<ParsedInfo> parsing =
                    QtConcurrent::run([body] { return parseSeriesInfo(body); });
                ParsedInfo parsed = co_await std::move(parsing);
                if (!current()) {
                    co_return;
                }
                if (parsed.isObject && !parsed.seasons.isEmpty()) {
                    Record info = parsed.info ? *parsed.info : Record{};
                    if (info.isEmpty()) {
                        // Nothing to head the screen with: the record's own fields serve.
                        _applyFallback(record, id);
                        info = *m_state.info;
                    }
                    SeriesDetailsState next;
                    next.isLoading = false;
                    next.info = info;
                    next.episodesBySeason = parsed.seasons;
                    next.selectedSeason = parsed.lowestSeason;
                    setState(std::move(next));
                    co_return;
                }
            }
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "[SeriesDetails] series information failed:" << e.what();
        failed = true;
    }
    // Reached after an exception too, so a stale load that failed does not write over the newer
    // one's state.
    if (!current()) {
        co_return;
    }
    if (failed) {
        _applyFallback(record);
    } else {
        _applyFallback(record, id);
    }
}

// Brings the different shapes of "episodes" into one list of seasons: an object keyed by season,
// whose values are arrays or objects of episodes, or an array holding episodes, lists of episodes
// or both. Entries that are not objects are dropped. A body that is no JSON object returns with
// isObject false.
SeriesDetailsNotifier::ParsedInfo SeriesDetailsNotifier::parseSeriesInfo(const QByteArray& body) {
    ParsedInfo out;
    const QJsonDocument doc = QJsonDocument::fromJson(body.trimmed());
    if (!doc.isObject()) {
        return out;
    }
    out.isObject = true;
    const QJsonObject root = doc.object();
    const QJsonValue info = root.value(QStringLiteral("info"));
    if (info.isObject()) {
        out.info = info.toObject().toVariantMap();
    }
    const QJsonValue episodes = root.value(QStringLiteral("episodes"));
    if (episodes.isObject()) {
        const QJsonObject seasons = episodes.toObject();
        // QJsonObject sorts its keys; the order received is read from the text.
        QStringList keys = episodeKeysInOrder(body);
        // The scanned order is used only when it has as many keys as the parsed object. A season
        // key sent twice gives two names for one member, and the sorted keys are taken instead.
        if (keys.size() != seasons.size()) {
            keys = seasons.keys();
        }
        for (const QString& key : keys) {
            const QJsonValue season = seasons.value(key);
            RecordList list;
            if (season.isArray()) {
                for (const QJsonValue& e : season.toArray()) {
                    if (e.isObject()) {
                        list.append(episodeRecord(e));
                    }
                }
            } else if (season.isObject()) {
                const QJsonObject members = season.toObject();
                // Members here are keyed by their position in the season.
                QList<std::pair<qint64, QString>> order;
                for (const QString& k : members.keys()) {
                    // QJsonObject sorts keys as text, with "10" before "2"; comparing numbers puts
                    // 2 before 10. Keys that are not numbers count as 0, and the stable sort keeps
                    // their order among themselves.
                    bool ok = false;
                    const qint64 n = k.toLongLong(&ok);
                    order.append({ok ? n : 0, k});
                }
                std::stable_sort(order.begin(), order.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& member : order) {
                    if (members.value(member.second).isObject()) {
                        list.append(episodeRecord(members.value(member.second)));
                    }
                }
            } else {
                // A season that is neither array nor object is left out, while one with an empty
                // list still gets its entry.
                continue;
            }
            out.seasons.append({key, list});
        }
    } else if (episodes.isArray()) {
        const QJsonArray items = episodes.toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonValue item = items.at(i);
            if (item.isObject()) {
                // In a flat list an episode that names no season goes to season "1".
                appendTo(out.seasons, seasonOf(item.toObject(), QStringLiteral("1")),
                         episodeRecord(item));
            } else if (item.isArray()) {
                // A list of seasons, each a list of episodes.
                const QString position = QString::number(i + 1);
                for (const QJsonValue& e : item.toArray()) {
                    if (e.isObject()) {
                        appendTo(out.seasons, seasonOf(e.toObject(), position), episodeRecord(e));
                    }
                }
            }
        }
    }
    if (out.seasons.isEmpty()) {
        return out;
    }
    // Compares seasons by number, so "2" comes before "10". A name that is not a number counts as
    // 0 and is therefore chosen ahead of season "1".
    const auto seasonNumber = [](const QString& key) {
        bool ok = false;
        const qint64 n = key.toLongLong(&ok);
        return ok ? n : 0;
    };
    auto lowest = out.seasons.cbegin();
    for (auto it = out.seasons.begin(); it != out.seasons.end(); ++it) {
        // Episodes with the same number keep the order in which they were received.
        std::stable_sort(it->second.begin(), it->second.end(),
                         [](const Record& a, const Record& b) {
                             return record::intOf(a, QStringLiteral("episode_num")) <
                                    record::intOf(b, QStringLiteral("episode_num"));
                         });
        // The strict comparison keeps the earlier season when two numbers are equal. The seasons
        // themselves are not reordered; only the one to select first is noted.
        if (seasonNumber(it->first) < seasonNumber(lowest->first)) {
            lowest = it;
        }
    }
    out.lowestSeason = lowest->first;
    return out;
}

// Publishes a series with one season "1" and one episode, built from the record alone, so the
// state has an entry to select even without the provider's data. Each text has a default: the
// name, for example, is "name", else "title", else "Series".
void SeriesDetailsNotifier::_applyFallback(const Record& record, std::optional<QString> seriesId) {
    const QString name = record::nonBlankTextOf(
        record, QStringLiteral("name"),
        record::nonBlankTextOf(record, QStringLiteral("title"), QStringLiteral("Series")));
    const QString cover = record::nonBlankTextOf(
        record, QStringLiteral("logo_url"), record::textOf(record, QStringLiteral("stream_icon")));
    // Only an absent id is looked up in the record. One that is present but empty stays empty here
    // and becomes "1" in the episode below.
    if (!seriesId) {
        seriesId = textOrNone(record.value(QStringLiteral("id")));
    }
    const Record info{
        {QStringLiteral("name"), name},
        {QStringLiteral("cover"), cover},
        {QStringLiteral("plot"),
         record::nonBlankTextOf(record, QStringLiteral("plot"),
                                QStringLiteral("Stream available for playback."))},
        {QStringLiteral("genre"),
         record::nonBlankTextOf(record, QStringLiteral("group_title"), QStringLiteral("Series"))},
        {QStringLiteral("release_date"), QString()},
        {QStringLiteral("rating"),
         record::nonBlankTextOf(record, QStringLiteral("rating"), QStringLiteral("7.5"))},
    };
    const Record episode{
        {QStringLiteral("id"), missing(seriesId) ? QStringLiteral("1") : *seriesId},
        {QStringLiteral("episode_num"), QVariant::fromValue<qint64>(1)},
        {QStringLiteral("title"), name + QStringLiteral(" (Episode 1)")},
        {QStringLiteral("container_extension"), kDefaultExtension},
        {QStringLiteral("info"), QVariantMap{{QStringLiteral("movie_image"), cover}}},
    };
    SeriesDetailsState next;
    next.isLoading = false;
    next.info = info;
    next.episodesBySeason = {{QStringLiteral("1"), RecordList{episode}}};
    next.selectedSeason = QStringLiteral("1");
    setState(std::move(next));
}

// Builds the address of an episode from the series' own stream address when that has the
// "/series/" layout, else from the playlist. The result is empty when the server, the user or the
// episode id is empty.
QString SeriesDetailsNotifier::episodeStreamUrl(const Record& series, const Record& episode,
                                                const std::optional<Record>& playlist) {
    const QString episodeId = record::textOf(episode, QStringLiteral("id"));
    const QString extension =
        record::nonBlankTextOf(episode, QStringLiteral("container_extension"), kDefaultExtension);
    const QStringList parts =
        record::textOf(series, QStringLiteral("stream_url")).trimmed().split(QLatin1Char('/'));
    const qsizetype seriesAt = parts.indexOf(QStringLiteral("series"));
    QString server;
    QString user;
    QString password;
    // The account is counted from the end. With "series" at index 3 of 7 parts, the server is
    // parts 0 to 2 joined again, the user is part 4 and the password part 5. The last part, the
    // series' own file name, is replaced by the episode's id and extension.
    if (seriesAt > 0 && parts.size() >= 3 && parts.size() - 3 > seriesAt - 1) {
        server = parts.mid(0, seriesAt).join(QLatin1Char('/'));
        user = parts.at(parts.size() - 3);
        password = parts.at(parts.size() - 2);
    } else if (playlist) {
        server = stripTrailingSlashes(record::textOf(*playlist, QStringLiteral("url")));
        user = record::textOf(*playlist, QStringLiteral("username"));
        password = record::textOf(*playlist, QStringLiteral("password"));
    }
    if (server.isEmpty() || user.isEmpty() || episodeId.isEmpty()) {
        return {};
    }
    return server + QStringLiteral("/series/") + user + QLatin1Char('/') + password +
           QLatin1Char('/') + episodeId + QLatin1Char('.') + extension;
}
