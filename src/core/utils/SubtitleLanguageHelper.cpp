/*
 * Holds the subtitle language table and the rules that turn a preference text into aliases.
 * getAliases() looks the text up in the table, getSlangValue() joins the result into one
 * comma-separated value, and findMatchingTrack() in the header compares the same aliases with the
 * tracks of a stream. Off and auto are special cases: isOff() is asked before any alias is looked
 * up, while isAuto() is asked last, when no alias matched a track. Preference texts are trimmed
 * and lower-cased before they are compared, so case and outer blanks do not matter.
 */
#include "core/utils/SubtitleLanguageHelper.h"

const QList<SubtitleLanguage>& SubtitleLanguageHelper::languages() {
    // Built once, on the first call, and shared from then on; the returned reference stays valid
    // because the table is a function-local static.
    static const QList<SubtitleLanguage> table = [] {
        using namespace Qt::Literals::StringLiterals;
        // Row order matters, since the partial lookup in getAliases() returns the first row that
        // fits. Aliases must be lower case: findMatchingTrack() lower-cases the track's language
        // and title but not the aliases. Give a new row at least one alias of four or more
        // characters, because shorter ones are not compared with track titles; for Arabic, "ara"
        // is skipped there and "arabic" is used.
        return QList<SubtitleLanguage>{
            {u"Off"_s,
             u"Do not load subtitles by default"_s,
             u"off"_s,
             {u"off"_s, u"none"_s, u"disable"_s, u"disabled"_s}},
            {u"Arabic (العربية)"_s,
             u"Automatically select Arabic subtitles when available"_s,
             u"ar"_s,
             {u"ar"_s, u"ara"_s, u"arabic"_s, u"عرب"_s, u"العربية"_s}},
            {u"English"_s,
             u"Automatically select English subtitles when available"_s,
             u"en"_s,
             {u"en"_s, u"eng"_s, u"english"_s, u"anglais"_s, u"ingles"_s}},
            {u"French (Français)"_s,
             u"Automatically select French subtitles when available"_s,
             u"fr"_s,
             {u"fr"_s, u"fra"_s, u"fre"_s, u"french"_s, u"francais"_s, u"français"_s}},
            {u"Spanish (Español)"_s,
             u"Automatically select Spanish subtitles when available"_s,
             u"es"_s,
             {u"es"_s, u"spa"_s, u"spanish"_s, u"espanol"_s, u"español"_s, u"castellano"_s}},
            {u"German (Deutsch)"_s,
             u"Automatically select German subtitles when available"_s,
             u"de"_s,
             {u"de"_s, u"ger"_s, u"deu"_s, u"german"_s, u"deutsch"_s}},
            {u"Italian (Italiano)"_s,
             u"Automatically select Italian subtitles when available"_s,
             u"it"_s,
             {u"it"_s, u"ita"_s, u"italian"_s, u"italiano"_s}},
            {u"Portuguese (Português)"_s,
             u"Automatically select Portuguese subtitles when available"_s,
             u"pt"_s,
             {u"pt"_s, u"por"_s, u"portuguese"_s, u"portugues"_s, u"português"_s, u"brazilian"_s}},
            {u"Turkish (Türkçe)"_s,
             u"Automatically select Turkish subtitles when available"_s,
             u"tr"_s,
             {u"tr"_s, u"tur"_s, u"turkish"_s, u"turkce"_s, u"türkçe"_s}},
            {u"Russian (Русский)"_s,
             u"Automatically select Russian subtitles when available"_s,
             u"ru"_s,
             {u"ru"_s, u"rus"_s, u"russian"_s, u"рус"_s, u"русский"_s}},
            {u"Persian / Farsi (فارسی)"_s,
             u"Automatically select Persian/Farsi subtitles when available"_s,
             u"fa"_s,
             {u"fa"_s, u"fas"_s, u"per"_s, u"persian"_s, u"farsi"_s, u"فارس"_s, u"فارسی"_s}},
            {u"Hindi (हिन्दी)"_s,
             u"Automatically select Hindi subtitles when available"_s,
             u"hi"_s,
             {u"hi"_s, u"hin"_s, u"hindi"_s, u"हिन्दी"_s, u"हिन्"_s}},
            {u"Urdu (اردو)"_s,
             u"Automatically select Urdu subtitles when available"_s,
             u"ur"_s,
             {u"ur"_s, u"urd"_s, u"urdu"_s, u"اردو"_s, u"ارد"_s}},
            {u"Kurdish (کوردی)"_s,
             u"Automatically select Kurdish subtitles when available"_s,
             u"ku"_s,
             {u"ku"_s, u"kur"_s, u"kurdish"_s, u"کوردی"_s, u"کورد"_s}},
            {u"Dutch (Nederlands)"_s,
             u"Automatically select Dutch subtitles when available"_s,
             u"nl"_s,
             {u"nl"_s, u"dut"_s, u"nld"_s, u"dutch"_s, u"nederlands"_s}},
            {u"Polish (Polski)"_s,
             u"Automatically select Polish subtitles when available"_s,
             u"pl"_s,
             {u"pl"_s, u"pol"_s, u"polish"_s, u"polski"_s}},
            {u"Swedish (Svenska)"_s,
             u"Automatically select Swedish subtitles when available"_s,
             u"sv"_s,
             {u"sv"_s, u"swe"_s, u"swedish"_s, u"svenska"_s}},
            {u"Greek (Ελληνικά)"_s,
             u"Automatically select Greek subtitles when available"_s,
             u"el"_s,
             {u"el"_s, u"gre"_s, u"ell"_s, u"greek"_s, u"ελληνικά"_s, u"ελλην"_s}},
            {u"Hebrew (עברית)"_s,
             u"Automatically select Hebrew subtitles when available"_s,
             u"he"_s,
             {u"he"_s, u"heb"_s, u"hebrew"_s, u"עברית"_s, u"עבר"_s}},
            {u"Indonesian (Bahasa Indonesia)"_s,
             u"Automatically select Indonesian subtitles when available"_s,
             u"id"_s,
             {u"id"_s, u"ind"_s, u"indonesian"_s, u"bahasa indonesia"_s, u"indo"_s}},
            {u"Malay (Bahasa Melayu)"_s,
             u"Automatically select Malay subtitles when available"_s,
             u"ms"_s,
             {u"ms"_s, u"may"_s, u"msa"_s, u"malay"_s, u"bahasa melayu"_s}},
            {u"Thai (ไทย)"_s,
             u"Automatically select Thai subtitles when available"_s,
             u"th"_s,
             {u"th"_s, u"tha"_s, u"thai"_s, u"ไทย"_s}},
            {u"Vietnamese (Tiếng Việt)"_s,
             u"Automatically select Vietnamese subtitles when available"_s,
             u"vi"_s,
             {u"vi"_s, u"vie"_s, u"vietnamese"_s, u"tiếng việt"_s, u"tieng viet"_s}},
            {u"Chinese (中文)"_s,
             u"Automatically select Chinese subtitles when available"_s,
             u"zh"_s,
             {u"zh"_s, u"chi"_s, u"zho"_s, u"chinese"_s, u"中文"_s, u"mandarin"_s, u"cantonese"_s,
              u"chs"_s, u"cht"_s}},
            {u"Japanese (日本語)"_s,
             u"Automatically select Japanese subtitles when available"_s,
             u"ja"_s,
             {u"ja"_s, u"jpn"_s, u"japanese"_s, u"日本語"_s, u"jp"_s}},
            {u"Korean (한국어)"_s,
             u"Automatically select Korean subtitles when available"_s,
             u"ko"_s,
             {u"ko"_s, u"kor"_s, u"korean"_s, u"한국어"_s, u"kr"_s}},
            {u"Romanian (Română)"_s,
             u"Automatically select Romanian subtitles when available"_s,
             u"ro"_s,
             {u"ro"_s, u"ron"_s, u"rum"_s, u"romanian"_s, u"română"_s, u"romana"_s}},
            {u"Hungarian (Magyar)"_s,
             u"Automatically select Hungarian subtitles when available"_s,
             u"hu"_s,
             {u"hu"_s, u"hun"_s, u"hungarian"_s, u"magyar"_s}},
            {u"Czech (Čeština)"_s,
             u"Automatically select Czech subtitles when available"_s,
             u"cs"_s,
             {u"cs"_s, u"cze"_s, u"ces"_s, u"czech"_s, u"čeština"_s, u"cestina"_s}},
            {u"Ukrainian (Українська)"_s,
             u"Automatically select Ukrainian subtitles when available"_s,
             u"uk"_s,
             {u"uk"_s, u"ukr"_s, u"ukrainian"_s, u"українська"_s, u"украин"_s}},
            {u"Danish (Dansk)"_s,
             u"Automatically select Danish subtitles when available"_s,
             u"da"_s,
             {u"da"_s, u"dan"_s, u"danish"_s, u"dansk"_s}},
            {u"Norwegian (Norsk)"_s,
             u"Automatically select Norwegian subtitles when available"_s,
             u"no"_s,
             {u"no"_s, u"nor"_s, u"nob"_s, u"norwegian"_s, u"norsk"_s}},
            {u"Finnish (Suomi)"_s,
             u"Automatically select Finnish subtitles when available"_s,
             u"fi"_s,
             {u"fi"_s, u"fin"_s, u"finnish"_s, u"suomi"_s}},
            {u"Auto (Track 1)"_s,
             u"Automatically select the first available subtitle track"_s,
             u"auto"_s,
             {u"auto"_s, u"track 1"_s, u"default"_s}},
        };
    }();
    return table;
}

// An absent preference is not off, so it goes on to the alias search. "off" and "none" must be the
// whole text, while "disable" may stand anywhere in it, which also covers "disabled".
bool SubtitleLanguageHelper::isOff(const std::optional<QString>& text) {
    if (!text) {
        return false;
    }
    const QString t = text->trimmed().toLower();
    return t == QLatin1String("off") || t == QLatin1String("none") ||
           t.contains(QLatin1String("disable"));
}

// An absent preference counts as auto, but an empty text does not. In findMatchingTrack() both
// look for English first; if that fails, only the absent one goes on to take the first real track.
// The table's own title "Auto (Track 1)" passes through the "auto" test.
bool SubtitleLanguageHelper::isAuto(const std::optional<QString>& text) {
    if (!text) {
        return true;
    }
    const QString t = text->trimmed().toLower();
    return t.contains(QLatin1String("auto")) || t.contains(QLatin1String("track 1"));
}

// Looks for an exact title or code first, then for a partial match, and finally uses the text
// itself, so the list is never empty.
QStringList SubtitleLanguageHelper::getAliases(const std::optional<QString>& text) {
    const QString t = text ? text->trimmed().toLower() : QString();
    // A blank text counts as empty: matched as "", it would be contained in the first title
    // and select the "Off" entry.
    if (t.isEmpty()) {
        // An absent preference arrives here as well, so English is the default for both.
        return {QStringLiteral("en"), QStringLiteral("eng"), QStringLiteral("english")};
    }
    const QList<SubtitleLanguage>& table = languages();
    // Exact matches need a full pass of their own before any partial one. With the partial test
    // alone, "ur" would stop at Turkish, whose title contains "ur" and which stands before Urdu;
    // the stored title "French (Français)" would stop at English, because it contains the code
    // "en".
    for (const SubtitleLanguage& l : table) {
        if (l.title.toLower() == t || l.code.toLower() == t) {
            return l.aliases;
        }
    }
    for (const SubtitleLanguage& l : table) {
        // Works in both directions: "spanish" is part of a title, while "pt-br" contains the code
        // "pt" and so gets the Portuguese aliases.
        if (l.title.toLower().contains(t) || t.contains(l.code.toLower())) {
            return l.aliases;
        }
    }
    // A language outside the table can still match a track by its own text: "bg" gives the single
    // alias "bg".
    return {t};
}

// Keeps the alias order of the table, which puts the code first: "Dutch (Nederlands)" gives
// "nl,dut,nld,dutch,nederlands". An absent or blank preference gives "en,eng,english".
QString SubtitleLanguageHelper::getSlangValue(const std::optional<QString>& text) {
    // Must come before the lookup, because the "Off" row has aliases too and would otherwise be
    // sent as the languages "off,none,disable,disabled".
    if (isOff(text)) {
        return {};
    }
    return getAliases(text).join(QLatin1Char(','));
}

// Compares whole ids in lower case, so the caller lower-cases first. An empty id is not in the
// list and therefore counts as a real track when findMatchingTrack() picks the first one for auto.
// The "no" here is a track id and has nothing to do with the Norwegian code in the table.
bool SubtitleLanguageHelper::isNoTrackId(const QString& id) {
    return id == QLatin1String("no") || id == QLatin1String("none") || id == QLatin1String("off");
}
