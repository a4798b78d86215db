/*
 * Guesses a genre from a channel name, lays out a template day of programmes for it and builds the
 * cards used for guide and template programmes alike. generatedDay() picks the genre once, then
 * hands each slot to programme(), which works out the flags, texts and length against the `now` it
 * is given. The tables are constant and the methods keep no state, so the same input gives the
 * same cards.
 */
#include "features/live_tv/catchup/CatchupSchedule.h"

#include <algorithm>
#include <array>

namespace {

// Start and length are in minutes, the start counted from the beginning of the day.
struct Slot {
    int startMinute;
    int durationMinutes;
    // Indexed by CatchupSchedule::Genre.
    std::array<const char*, 5> titles;
};

// Back to back from midnight to 23:00; the last hour of the day has no slot.
constexpr std::array<Slot, CatchupSchedule::kSlotCount> kDayTemplate = {{
    {0,
     120,
     {"Late Night Sports Recap", "Night Thriller: Dark Horizon", "Global News Hour & Markets",
      "Secrets of the Deep Ocean", "Nightline Special"}},
    {120,
     180,
     {"Classic Match Replay: Finals", "Midnight Feature: Silent Echo", "World Report Overnight",
      "Ancient Civilizations Rediscovered", "Overnight Broadcast"}},
    {300,
     120,
     {"Early Morning Fitness & Warmup", "Early Birds Comedy Classic", "Early Morning Headlines",
      "Planet Earth: Morning Horizons", "Early Morning Variety"}},
    {420,
     120,
     {"Morning Sports Center & Highlights", "Family Morning Movie", "Breakfast News & Weather LIVE",
      "Wild Kingdom: Savannah Rise", "Breakfast Show Today"}},
    {540,
     90,
     {"Premier League Preview Show", "Drama Special: The Journey",
      "Financial Times & Stock Insight", "Cosmos & Quantum Frontiers", "Midday Lifestyle & Talk"}},
    {630,
     90,
     {"Champions League Tactical Brief", "Romantic Comedy: Sunset in Paris",
      "World Focus & Debates", "Engineering Giants of the Century", "Daily Magazine Review"}},
    {720,
     60,
     {"Sports News LIVE & Lineups", "Short Cinema & Indie Showcase", "Midday News Roundup",
      "Predators of the Arctic", "Afternoon Journal"}},
    {780,
     120,
     {"Live Matchday: Pre-Game Special", "Blockbuster Premiere: Hyper Velocity",
      "In-Depth Investigative Report", "Universe Origins with Dr. Vela",
      "Afternoon Feature Movie"}},
    {900,
     150,
     {"Headline Match: Championship Live", "Sci-Fi Epic: Interstellar Odyssey",
      "Global Crisis & Leaders Forum", "Megastructures & Wonders", "Primetime Series Showcase"}},
    {1050,
     90,
     {"Post-Match Analysis & Press Room", "Action Hit: Code Red Extraction",
      "Evening News Bulletin & Special", "Deep Space: Beyond the Black Hole",
      "Primetime Comedy Special"}},
    {1140,
     150,
     {"Main Event: Final Showdown LIVE", "Oscar Winner: The Last Symphony",
      "Nightly Political Debate Live", "Human History: Empires & Relics",
      "Late Night Spectacular Show"}},
    {1290,
     90,
     {"Full Day Highlights & Golden Goals", "Cult Classic: Cyberpunk 2099",
      "Late Edition World News Wrap", "Unsolved Mysteries of Earth", "Late Night Replay Digest"}},
}};

// Each rule must fill all five words: an unfilled place would be a null pointer, which reads as
// empty text, and every name contains that.
struct GenreRule {
    CatchupSchedule::Genre genre;
    std::array<const char*, 5> words;
};

// Words must be lower case, since the name is lower-cased before the test. The order of the rules
// settles names that fit several: "Action News" becomes Cinema, because "action" is tried before
// "news".
constexpr std::array<GenreRule, 4> kGenreRules = {{
    {CatchupSchedule::Sport, {"sport", "bein", "espn", "football", "f1"}},
    {CatchupSchedule::Cinema, {"cinema", "movie", "hbo", "action", "film"}},
    {CatchupSchedule::News, {"news", "cnn", "bbc", "al jazeera", "sky news"}},
    {CatchupSchedule::Documentary, {"doc", "national", "discovery", "geo", "history"}},
}};

} // namespace

CatchupSchedule::Genre CatchupSchedule::genreFor(const QString& channelName) {
    const QString name = channelName.toLower();
    for (const GenreRule& rule : kGenreRules) {
        for (const char* word : rule.words) {
            if (name.contains(QLatin1String(word))) {
                return rule.genre;
            }
        }
    }
    // Reached when no word matches, which includes an empty channel name.
    return General;
}

QString CatchupSchedule::genreLabel(Genre genre) {
    switch (genre) {
    case Sport:
        return QStringLiteral("Sports");
    case Cinema:
        return QStringLiteral("Movie");
    case News:
        return QStringLiteral("News");
    case Documentary:
        return QStringLiteral("Documentary");
    case General:
        // General shares the return below the switch. With no default case, a compiler can warn
        // when a genre is added without a label.
        break;
    }
    return QStringLiteral("Entertainment");
}

RecordList CatchupSchedule::generatedDay(const QString& channelName, const QDateTime& dayStart,
                                         const QDateTime& now) {
    const Genre genre = genreFor(channelName);
    const QString label = genreLabel(genre);
    RecordList list;
    list.reserve(kSlotCount);
    for (const Slot& slot : kDayTemplate) {
        // Slot {1050, 90} on an ordinary day starts 1050 / 60 = 17.5 hours after midnight, at
        // 17:30, and ends at 19:00, where the next slot (1140) begins.
        const QDateTime start = dayStart.addSecs(qint64(slot.startMinute) * 60);
        const QDateTime end = start.addSecs(qint64(slot.durationMinutes) * 60);
        // The genre value is used directly as the index into titles, so the order of the enum and
        // of the titles in each slot must change together.
        list << programme(channelName, QString::fromUtf8(slot.titles[genre]), label, start, end,
                          now);
    }
    return list;
}

Record CatchupSchedule::programme(const QString& channelName, const QString& title,
                                  const QString& genre, const QDateTime& start,
                                  const QDateTime& end, const QDateTime& now,
                                  const QString& description) {
    // An end before the start counts as 0 minutes, and part minutes are cut off: 5399 seconds give
    // 89.
    const int minutes = static_cast<int>(std::max<qint64>(0, start.secsTo(end)) / 60);
    // A generated card says only what is so: a programme still to come has not aired.
    QString text = description;
    // A description of blanks alone counts as missing; any other is kept as passed in.
    if (text.trimmed().isEmpty()) {
        // The order matters: a finished programme also satisfies start <= now, so the end has to
        // be tested first.
        if (end <= now) {
            // Passing both values in one arg() call replaces them in a single pass, so a "%2"
            // inside a title is left alone.
            text = QStringLiteral("Full broadcast archive of %1 aired on %2. High-definition "
                                  "digital replay with complete seek, audio, and subtitle "
                                  "support.")
                       .arg(title, channelName);
        } else if (start <= now) {
            text = QStringLiteral("%1 is on air on %2 now: replay it from its start.")
                       .arg(title, channelName);
        } else {
            text = QStringLiteral("%1 airs on %2 later: it can be replayed once it is on air.")
                       .arg(title, channelName);
        }
    }
    const QString hhmm = QStringLiteral("HH:mm");
    // The flags treat the limits differently: for a card from 09:00 to 10:30, at exactly 09:00
    // has_started is already true and is_current is not yet, and at exactly 10:30 is_current is
    // false and is_past is not yet true.
    return Record{
        {QStringLiteral("title"), title},
        {QStringLiteral("genre"), genre},
        {QStringLiteral("start_time"), start},
        {QStringLiteral("end_time"), end},
        {QStringLiteral("time_slot"), start.toLocalTime().toString(hhmm) + QStringLiteral(" - ") +
                                          end.toLocalTime().toString(hhmm)},
        {QStringLiteral("duration_min"), minutes},
        {QStringLiteral("duration_str"), durationText(minutes)},
        {QStringLiteral("is_past"), end < now},
        {QStringLiteral("is_current"), start < now && now < end},
        {QStringLiteral("has_started"), start <= now},
        {QStringLiteral("description"), text},
    };
}

QString CatchupSchedule::durationText(int minutes) {
    if (minutes < 60) {
        return QStringLiteral("%1m").arg(minutes);
    }
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QString text = QStringLiteral("%1h").arg(hours);
    // Full hours drop the minutes: 150 gives 2 and 30, so "2h 30m", while 120 leaves 0 and gives
    // "2h".
    if (rest != 0) {
        text += QStringLiteral(" %1m").arg(rest);
    }
    return text.trimmed();
}
