#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One row of the subtitle language table: what the settings dialog lists (and stores), its
// second line, the language code and the lower-case aliases compared with track languages and
// titles.
struct SubtitleLanguage {
    QString title;
    QString subtitle;
    QString code;
    QStringList aliases;
};

// Turns the preferred subtitle language into aliases, into the engine's "slang" value, and into
// the best matching track of whatever track list a stream offers.
//
// An absent preference is std::nullopt; any QString, null or not, is a present text. The two
// differ: an absent preference means "take the first track", an empty one does not.
class SubtitleLanguageHelper {
public:
    // The 34 languages in the order lookups walk them (and the settings dialog lists them).
    [[nodiscard]] static const QList<SubtitleLanguage>& languages();

    [[nodiscard]] static bool isOff(const std::optional<QString>& text);
    [[nodiscard]] static bool isAuto(const std::optional<QString>& text);
    [[nodiscard]] static QStringList getAliases(const std::optional<QString>& text);
    [[nodiscard]] static QString getSlangValue(const std::optional<QString>& text);

    // The first track that matches `preferred`, or none. idOf, languageOf and titleOf read a
    // track's id, language and title as QString or std::optional<QString>; null, empty and
    // absent all count as "".
    template <typename Tracks, typename IdOf, typename LanguageOf, typename TitleOf>
    [[nodiscard]] static auto findMatchingTrack(const Tracks& tracks,
                                                const std::optional<QString>& preferred, IdOf idOf,
                                                LanguageOf languageOf, TitleOf titleOf)
        -> std::optional<std::decay_t<decltype(*std::begin(tracks))>>;

private:
    [[nodiscard]] static QString textOf(const QString& s) { return s; }
    [[nodiscard]] static QString textOf(const std::optional<QString>& s) {
        return s.value_or(QString());
    }
    // Track ids the engine uses for "no subtitle".
    [[nodiscard]] static bool isNoTrackId(const QString& id);
};

template <typename Tracks, typename IdOf, typename LanguageOf, typename TitleOf>
auto SubtitleLanguageHelper::findMatchingTrack(const Tracks& tracks,
                                               const std::optional<QString>& preferred, IdOf idOf,
                                               LanguageOf languageOf, TitleOf titleOf)
    -> std::optional<std::decay_t<decltype(*std::begin(tracks))>> {
    if (std::begin(tracks) == std::end(tracks)) {
        return std::nullopt;
    }
    if (isOff(preferred)) {
        for (const auto& t : tracks) {
            if (isNoTrackId(textOf(idOf(t)).toLower())) {
                return t;
            }
        }
        return std::nullopt;
    }
    const QStringList aliases = getAliases(preferred);
    for (const auto& t : tracks) {
        const QString lang = textOf(languageOf(t)).toLower();
        if (!lang.isEmpty() && aliases.contains(lang)) {
            return t;
        }
    }
    for (const auto& t : tracks) {
        const QString lang = textOf(languageOf(t)).toLower();
        if (lang.isEmpty()) {
            continue;
        }
        for (const QString& a : aliases) {
            if (lang.contains(a) || a.contains(lang)) {
                return t;
            }
        }
    }
    // Short aliases ("en", "ita") would match inside unrelated words of a title.
    for (const auto& t : tracks) {
        const QString title = textOf(titleOf(t)).toLower();
        if (title.isEmpty()) {
            continue;
        }
        for (const QString& a : aliases) {
            if (a.size() >= 4 && title.contains(a)) {
                return t;
            }
        }
    }
    if (isAuto(preferred)) {
        for (const auto& t : tracks) {
            if (!isNoTrackId(textOf(idOf(t)).toLower())) {
                return t;
            }
        }
    }
    return std::nullopt;
}
