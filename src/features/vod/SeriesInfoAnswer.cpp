/*
 * Turns the provider's JSON answer for a series into an info record and a list of seasons,
 * accepting "episodes" as an object of seasons, a flat list or a list of lists. Qt parses the
 * body, and for the object form the raw text is scanned a second time to recover the order of the
 * season keys. The episodes of each season are then sorted by number and the lowest season is
 * noted. A body that is not a JSON object returns at once with the default answer.
 */
#include "features/vod/SeriesInfoAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// In the result "info" is a map even when the server left it out, so readers can look inside
// without checking its type.
Record episodeRecord(const QJsonValue& value) {
    Record episode = value.toObject().toVariantMap();
    // Some servers send "info": [] for an episode without details.
    if (episode.value(QStringLiteral("info")).typeId() != QMetaType::QVariantMap) {
        episode.insert(QStringLiteral("info"), QVariantMap{});
    }
    return episode;
}

// Seasons keep the order of their first episode, and each key occurs once: episodes of seasons 2,
// 1, 2 give season 2 with two episodes, then season 1.
void appendTo(SeasonEpisodes& seasons, const QString& key, const Record& episode) {
    for (auto& season : seasons) {
        if (season.first == key) {
            season.second.append(episode);
            return;
        }
    }
    seasons.append({key, RecordList{episode}});
}

// Going through a variant gives the number 2 and the text "2" the same key. A null counts as
// missing.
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
    const qsizetype n = b.size();
    // One cursor shared by all the lambdas below; on success each leaves it just behind what it
    // consumed.
    qsizetype i = 0;
    const auto ws = [&] {
        while (i < n && (b[i] == ' ' || b[i] == '\n' || b[i] == '\r' || b[i] == '\t')) {
            ++i;
        }
    };
    const auto readString = [&](QString* out) {
        const qsizetype start = i++;
        while (i < n && b[i] != '"') {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. The step may pass the end, hence the test with >= below.
            i += b[i] == '\\' ? 2 : 1;
        }
        if (i >= n) {
            return false;
        }
        ++i;
        if (out) {
            // The slice still has its quotes; wrapped in an array it is a document Qt can decode,
            // escapes included, so the key matches the one in the parsed object.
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
            // Both kinds of bracket share one depth count. Strings are skipped whole, so a brace
            // inside a title does not upset it.
            int depth = 0;
            while (i < n) {
                const char c = b[i];
                if (c == '"') {
                    if (!readString(nullptr)) {
                        return false;
                    }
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
        // A number, true, false or null ends before the next comma or closing bracket, which is
        // left for the caller to read.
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
    // The result is ignored: a scan that fails midway leaves the keys found so far, and read()
    // compares their number with the parsed object.
    members([&](const QString& key) {
        if (key != QLatin1String("episodes") || i >= n || b[i] != '{') {
            return skipValue();
        }
        // If "episodes" appears more than once, the last object replaces the keys of the earlier
        // one.
        keys.clear();
        return members([&](const QString& season) {
            keys.append(season);
            return skipValue();
        });
    });
    return keys;
}

} // namespace

SeriesInfoAnswer SeriesInfoAnswer::read(const QByteArray& body) {
    SeriesInfoAnswer out;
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
        // The counts differ when the scan stopped early or a key is repeated in the text: "2",
        // "1", "2" gives three names for two seasons. Qt's sorted keys are used then.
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
                // These keys come sorted as text, with "10" before "2", so they are ordered again
                // by value. A key that is not a number counts as 0.
                for (const QString& k : members.keys()) {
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
                // A season that is null or a plain value is left out, while an empty list or
                // object stays as a season without episodes.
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
    // The search below starts from the first season and needs at least one.
    if (out.seasons.isEmpty()) {
        return out;
    }
    // A key that is not a number counts as 0 and so ranks below season 1.
    const auto seasonNumber = [](const QString& key) {
        bool ok = false;
        const qint64 n = key.toLongLong(&ok);
        return ok ? n : 0;
    };
    auto lowest = out.seasons.cbegin();
    for (auto it = out.seasons.begin(); it != out.seasons.end(); ++it) {
        // Stable, so episodes with equal numbers keep the order in which they were received.
        std::stable_sort(it->second.begin(), it->second.end(),
                         [](const Record& a, const Record& b) {
                             return record::intOf(a, QStringLiteral("episode_num")) <
                                    record::intOf(b, QStringLiteral("episode_num"));
                         });
        // Strictly less, so of two seasons with the same number the earlier one stays.
        if (seasonNumber(it->first) < seasonNumber(lowest->first)) {
            lowest = it;
        }
    }
    out.lowestSeason = lowest->first;
    return out;
}
