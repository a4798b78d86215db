/*
 * Builds an XMLTV guide from random numbers that depend on nothing but the options. produce()
 * writes the channel list and then each channel's programmes into one buffer, which it hands to a
 * callback piece by piece; writeFile() and generate() differ only in that callback. Channels and
 * programmes draw from two separate generators, so the channel list can be made again alone to
 * look up an id or a name. The order and number of draws is part of the output: an added draw
 * changes the values after it.
 */
#include "support/XmltvWorkloadGenerator.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <functional>

namespace {

// A small, fast, fully deterministic generator (splitmix64).
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // `n` must be above zero. The remainder gives 0 to n - 1.
    int below(int n) { return int(next() % quint64(n)); }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // below 1.
    double unit() { return double(next() >> 11) / double(1ULL << 53); }
    template <size_t N> const char* pick(const std::array<const char*, N>& a) {
        return a[size_t(below(int(N)))];
    }

private:
    quint64 m_state;
};

const std::array<const char*, 12> kCountries = {"US", "UK", "DE", "FR", "IT", "ES",
                                                "NL", "PL", "TR", "AR", "PT", "CA"};
const std::array<const char*, 24> kWords = {
    "Sky",   "Star",  "Nova",   "Prime", "Metro",  "Global", "Royal",  "Blue",
    "Delta", "Alpha", "Vision", "Arena", "Planet", "Cinema", "Action", "Family",
    "Music", "Sport", "World",  "City",  "Ocean",  "Crown",  "Summit", "Pulse"};
const std::array<const char*, 6> kQuality = {"HD", "FHD", "4K", "", "SD", "HEVC"};
const std::array<const char*, 6> kUnicode = {"Ünïcödé Kanal", "Télé Été", "Канал Один",
                                             "Canal Señal",   "Ελληνικό", "日本テレビ"};
const std::array<const char*, 12> kTitleWords = {"Journey",   "Secrets", "Kitchen", "Island",
                                                 "Detective", "Garden",  "Empire",  "Frontier",
                                                 "Legends",   "Voyage",  "Harbour", "Signal"};
const std::array<const char*, 8> kAdjectives = {"Great", "Hidden", "Last",  "Wild",
                                                "Lost",  "Golden", "Quiet", "Final"};
const std::array<const char*, 8> kSentenceA = {
    "A gripping look at", "The team explores",       "An intimate portrait of",
    "Experts reveal",     "Two friends discover",    "Cameras follow",
    "A new season of",    "The story continues with"};
const std::array<const char*, 8> kSentenceB = {
    "life on the coast", "the hidden history",    "the rivalry between old friends",
    "a remote village",  "the science behind it", "an unexpected journey",
    "the city at night", "a family business"};
const std::array<const char*, 6> kSentenceC = {
    "and what it means for everyone", "in remarkable detail",      "across three continents",
    "with surprising results",        "before the final deadline", "as never seen before"};
const std::array<const char*, 4> kGenres = {"News", "Sports", "Movies", "Documentary"};
// Minutes. The seven add up to 420, a mean of 60, which gives the rate of about one programme an
// hour.
const std::array<int, 7> kDurations = {30, 45, 60, 60, 60, 75, 90};
// Offsets from UTC in minutes: 330 is written as +0530 and -300 as -0500.
const std::array<int, 4> kZones = {60, 120, -300, 330};
constexpr qint64 kEpochStart = 1735689600; // 2025-01-01 00:00 UTC

// Escapes byte by byte. UTF-8 text passes unchanged, since bytes of its multi-byte characters
// never equal one of these four ASCII marks.
void escapeInto(QByteArray& out, const char* text) {
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *p;
        }
    }
}

// Writes the local time followed by its offset, so the instant stays the same in any zone.
// kEpochStart with zone 330 becomes 1735709400, which is day 20089 and 19800 seconds, and is
// written as "20250101053000 +0530".
void timestampInto(QByteArray& out, qint64 utc, int zoneMinutes) {
    const qint64 local = utc + zoneMinutes * 60;
    const qint64 days = local / 86400;
    const qint64 secs = local % 86400;
    // civil from days (epoch 1970), valid for the years generated here
    const qint64 z = days + 719468;
    // Days are now counted from 1 March of year 0, in eras of 400 years, so a leap day falls at
    // the end of its year. Day 20089 gives z 739557, era 5, doe 9072, yoe 24, doy 306 and mp 10,
    // hence day 1 of month 1; January and February belong to the next civil year, so y is 2025.
    const qint64 era = z / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 d = doy - (153 * mp + 2) / 5 + 1;
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    const qint64 y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    // The sign is printed apart, so hours and minutes must come from the absolute value; -300
    // would otherwise put a second minus into the text.
    const int a = zoneMinutes < 0 ? -zoneMinutes : zoneMinutes;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld%02lld%02lld%02lld %c%02d%02d",
                  static_cast<long long>(y), static_cast<long long>(m), static_cast<long long>(d),
                  static_cast<long long>(secs / 3600), static_cast<long long>(secs % 3600 / 60),
                  static_cast<long long>(secs % 60), zoneMinutes < 0 ? '-' : '+', a / 60, a % 60);
    out += buf;
}

struct Channel {
    QByteArray id;
    QByteArray name;
    const char* genre;
    int zone;
};

Channel makeChannel(Rng& rng, int c) {
    Channel ch;
    const char* cc = rng.pick(kCountries);
    ch.genre = rng.pick(kGenres);
    const QByteArray w1 = rng.pick(kWords);
    const QByteArray w2 = rng.pick(kWords);
    // The number keeps ids distinct when two channels draw the same words. The id holds just
    // letters, digits and a dot, so produce() can write it without escaping.
    ch.id = (w1 + w2).toLower() + QByteArray::number(c) + '.' + QByteArray(cc).toLower();
    // About 5% of names carry an ampersand, 5% are non-ASCII, and the rest end in a number and a
    // quality tag.
    const double r = rng.unit();
    if (r < 0.05) {
        ch.name = QByteArray(cc) + ": " + w1 + ' ' + w2 + " & " + rng.pick(kWords);
    } else if (r < 0.10) {
        ch.name = QByteArray(cc) + ": " + rng.pick(kUnicode) + ' ' + QByteArray::number(c);
    } else {
        // One of the quality tags is empty and would leave a space at the end, which trimmed()
        // removes.
        ch.name = (QByteArray(cc) + ": " + w1 + ' ' + w2 + ' ' + QByteArray::number(c) + ' ' +
                   rng.pick(kQuality))
                      .trimmed();
    }
    // About a fifth of the channels get a zone other than UTC.
    ch.zone = rng.unit() < 0.2 ? kZones[size_t(rng.below(int(kZones.size())))] : 0;
    return ch;
}

std::vector<Channel> makeChannels(const XmltvWorkloadGenerator::Options& o) {
    // Channels are drawn in order from this generator alone, so channel 3 is the same whether 10
    // or 5000 are asked for, as long as the seed is equal.
    Rng rng(quint64(o.seed) * 7919 + 1);
    std::vector<Channel> out;
    for (int c = 1; c <= o.channels; ++c) {
        out.push_back(makeChannel(rng, c));
    }
    return out;
}

void titleInto(QByteArray& out, Rng& rng, const char* genre) {
    // One draw picks the form: 10% have an ampersand, 5% non-ASCII text, 2% quotes and angle
    // brackets. The other 83% follow the genre. The title is built raw and escaped once at the
    // end.
    const double r = rng.unit();
    QByteArray t;
    if (r < 0.10) {
        t = QByteArray(rng.pick(kTitleWords)) + " & " + rng.pick(kTitleWords);
    } else if (r < 0.15) {
        t = QByteArray(rng.pick(kUnicode)) + ": " + rng.pick(kTitleWords);
    } else if (r < 0.17) {
        t = QByteArray("\"") + rng.pick(kAdjectives) + "\" <" + rng.pick(kTitleWords) + '>';
    } else if (qstrcmp(genre, "Sports") == 0) {
        t = QByteArray("Match Day: ") + rng.pick(kWords) + " v " + rng.pick(kWords);
    } else if (qstrcmp(genre, "News") == 0) {
        t = QByteArray(rng.pick(kAdjectives)) + " News";
    } else {
        t = QByteArray("The ") + rng.pick(kAdjectives) + ' ' + rng.pick(kTitleWords);
    }
    escapeInto(out, t.constData());
}

void descriptionInto(QByteArray& out, Rng& rng) {
    QByteArray d;
    // Two of the three outcomes give one sentence, the third gives two.
    const int n = rng.below(3) == 2 ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        if (i) {
            d += ' ';
        }
        d += QByteArray(rng.pick(kSentenceA)) + ' ' + rng.pick(kSentenceB) + ' ' +
             rng.pick(kSentenceC) + '.';
    }
    if (rng.unit() < 0.05) {
        d += " Rated 12 & over.";
    }
    if (rng.unit() < 0.04) {
        d += QByteArray(" Ve ") + rng.pick(kUnicode) + " — épisode spécial.";
    }
    escapeInto(out, d.constData());
}

// `flush` must take the bytes and empty the buffer, because writing goes on in the same one. If it
// returns false the work stops and the result is -1; otherwise the result is the number of
// programmes.
qint64 produce(const XmltvWorkloadGenerator::Options& o,
               const std::function<bool(QByteArray&)>& flush) {
    const std::vector<Channel> channels = makeChannels(o);
    QByteArray out;
    out.reserve(4 << 20);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
           "<tv generator-info-name=\"lumora bench\">\n";
    for (size_t c = 0; c < channels.size(); ++c) {
        out += "  <channel id=\"" + channels[c].id + "\">\n    <display-name lang=\"en\">";
        escapeInto(out, channels[c].name.constData());
        out += "</display-name>\n    <icon src=\"http://127.0.0.1/epg/" +
               QByteArray::number(qulonglong(c + 1)) + ".png\" />\n  </channel>\n";
    }
    Rng rng(quint64(o.seed) * 104729 + 3);
    qint64 programmes = 0;
    const qint64 horizon = kEpochStart + qint64(o.days) * 86400;
    for (const Channel& ch : channels) {
        static constexpr std::array<int, 5> kLeads = {0, 0, 15, 30, 45};
        // The first programme starts 0 to 45 minutes before the epoch, so that some channels are
        // in the middle of one at that moment.
        qint64 t = kEpochStart - kLeads[size_t(rng.below(5))] * 60;
        // The limit is on the start, so the last programme may run past the horizon.
        while (t < horizon) {
            const qint64 e = t + kDurations[size_t(rng.below(int(kDurations.size())))] * 60;
            out += "  <programme start=\"";
            timestampInto(out, t, ch.zone);
            out += "\" stop=\"";
            timestampInto(out, e, ch.zone);
            out += "\" channel=\"" + ch.id + "\">\n    <title lang=\"en\">";
            titleInto(out, rng, ch.genre);
            out += "</title>\n    <desc lang=\"en\">";
            descriptionInto(out, rng);
            out += "</desc>\n";
            if (rng.unit() < 0.5) {
                out += "    <category lang=\"en\">" + QByteArray(ch.genre) + "</category>\n";
            }
            out += "  </programme>\n";
            ++programmes;
            // The end is the next start, so a channel's programmes have neither gaps nor overlaps.
            t = e;
        }
        // Checked between channels, so a piece can exceed 2 MiB by up to one channel's programmes.
        // What is left goes out with the closing tag.
        if (out.size() > (2 << 20) && !flush(out)) {
            return -1;
        }
    }
    out += "</tv>\n";
    return flush(out) ? programmes : -1;
}

// The default options give "5000x7s42v1". A change to the fixed tail makes ensureFile() write
// existing guides again, which is needed when the generator's output changes for the same options.
QByteArray stamp(const XmltvWorkloadGenerator::Options& o) {
    return QByteArray::number(o.channels) + 'x' + QByteArray::number(o.days) + 's' +
           QByteArray::number(o.seed) + "v1";
}

} // namespace

qint64 XmltvWorkloadGenerator::writeFile(const QString& path, const Options& options) {
    // Writes to a temporary file that takes the place of `path` at commit(), so a failed run
    // leaves an earlier guide as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return -1;
    }
    const qint64 n = produce(options, [&file](QByteArray& chunk) {
        const bool ok = file.write(chunk) == chunk.size();
        chunk.clear();
        return ok;
    });
    if (n < 0 || !file.commit()) {
        return -1;
    }
    // Follows the commit, so a run that failed earlier does not record options for a guide it did
    // not write.
    QFile stampFile(path + QStringLiteral(".stamp"));
    if (stampFile.open(QIODevice::WriteOnly)) {
        stampFile.write(stamp(options));
    }
    return n;
}

QByteArray XmltvWorkloadGenerator::generate(const Options& options) {
    QByteArray all;
    // This callback cannot fail, so the result needs no check.
    produce(options, [&all](QByteArray& chunk) {
        all += chunk;
        chunk.clear();
        return true;
    });
    return all;
}

bool XmltvWorkloadGenerator::ensureFile(const QString& path, const Options& options) {
    QFile stampFile(path + QStringLiteral(".stamp"));
    // Compares the options recorded beside the guide, not the guide's text, which saves reading a
    // large file.
    if (QFileInfo::exists(path) && stampFile.open(QIODevice::ReadOnly) &&
        stampFile.readAll() == stamp(options)) {
        return true;
    }
    return writeFile(path, options) >= 0;
}

QString XmltvWorkloadGenerator::channelId(const Options& options, int index) {
    // Makes the whole channel list to read one entry, so the cost grows with `channels`. `index`
    // must lie between 1 and `channels`; it is not checked.
    return QString::fromUtf8(makeChannels(options)[size_t(index - 1)].id);
}

QString XmltvWorkloadGenerator::displayName(const Options& options, int index) {
    return QString::fromUtf8(makeChannels(options)[size_t(index - 1)].name);
}
