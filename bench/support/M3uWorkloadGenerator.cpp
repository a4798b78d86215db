/*
 * Produces a large M3U playlist from a seeded generator and keeps it in the workload folder for
 * later runs. Each entry is assembled in a memory buffer from a series of random draws, and the
 * buffer goes to disk whenever it nears 1 MiB. The order of the draws is part of the format:
 * adding, removing or moving one changes the entries that follow.
 */
#include "support/M3uWorkloadGenerator.h"

#include "support/BenchUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cstdint>

namespace {

// A fixed generator so that every machine writes the same bytes.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : m_state(seed) {}
    // SplitMix64: the state advances by a fixed odd step and the shifts and multiplications
    // scramble a copy of it, with all arithmetic wrapping at 2^64.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1, so n must be positive. The remainder is taken in 64 bits before narrowing,
    // which keeps the result from turning negative.
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state;
};

constexpr std::array kWords = {
    "News",    "Sport",   "Cinema",  "Kids",    "Music",    "Documentary", "Arena",
    "Premium", "Family",  "Action",  "Comedy",  "Drama",    "Nature",      "History",
    "Science", "Travel",  "Food",    "Weather", "Business", "Classic",     "Gold",
    "Café",    "Société", "Über",    "Ñandú",   "Ελλάδα",   "Русский",     "العربية",
    "日本",    "한국",    "Türkiye", "Polska",  "Česko",    "Français",    "España",
};
constexpr std::array kCountries = {"UK", "US", "FR", "DE", "ES", "IT", "TR", "AR", "PL", "NL",
                                   "PT", "GR", "RU", "IN", "JP", "KR", "BR", "CA", "SE", "DK"};

// The country changes with every group and the kind after each 20. Group 47 takes country 7 and
// kind 2, giving "AR | Movies 47". Country and kind repeat after 240 groups, so the number at the
// end is what keeps names unique.
QByteArray groupName(int g) {
    // Groups are named so that about a third read as films or shows, as in real catalogues.
    static constexpr std::array kKinds = {"News",     "Sports", "Movies",    "Series",
                                          "Kids",     "Music",  "VOD",       "Docs",
                                          "TV Shows", "Cinema", "Entertain", "Local"};
    QByteArray name = kCountries[size_t(g) % kCountries.size()];
    name += " | ";
    name += kKinds[size_t(g / int(kCountries.size())) % kKinds.size()];
    name += ' ';
    name += QByteArray::number(g);
    return name;
}

} // namespace

bool M3uWorkloadGenerator::write(const QString& path, int entries) {
    // QSaveFile writes to a temporary file and replaces `path` only in commit(), so an early
    // return leaves no partial playlist there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The entry count is part of the seed, so a short playlist is not simply the beginning of a
    // longer one.
    SplitMix rng(0x4C756D6F7261ULL + std::uint64_t(entries));
    QByteArray out;
    out.reserve(1 << 20);
    out += "#EXTM3U x-tvg-url=\"http://epg.example.net/guide.xml.gz,http://epg2.example.net/"
           "guide.xml\" tvg-shift=\"+1\"\r\n";
    for (int i = 0; i < entries; ++i) {
        // Drawn first but used last, when the address is written.
        const int kindRoll = rng.below(100);
        const int group = rng.below(kGroups);
        QByteArray name;
        const int words = 1 + rng.below(2);
        for (int w = 0; w < words; ++w) {
            if (w > 0) {
                name += rng.below(6) == 0 ? ", " : " ";
            }
            name += kWords[size_t(rng.below(int(kWords.size())))];
        }
        name += ' ';
        name += QByteArray::number(i);
        if (rng.below(10) == 0) {
            name += " HD";
        }

        out += "#EXTINF:-1";
        // One entry in five has an empty id. The others carry the country of their group, so entry
        // 12 in group 47 gets "ch12.AR", and one in eight of those also gets "@East".
        if (rng.below(5) == 0) {
            out += " tvg-id=\"\"";
        } else {
            out += " tvg-id=\"ch";
            out += QByteArray::number(i);
            out += '.';
            out += kCountries[size_t(group) % kCountries.size()];
            out += rng.below(8) == 0 ? "@East\"" : "\"";
        }
        out += " tvg-name=\"";
        out += name;
        out += '"';
        if (rng.below(10) != 0) {
            // The address has a comma inside the quotes, so a reader cannot find the title by
            // cutting at the first comma.
            out += " tvg-logo=\"https://img.example/l/w_399,h_215/";
            out += QByteArray::number(rng.next() % 1000000);
            out += ".png\"";
        }
        if (rng.below(50) != 0) {
            out += " group-title=\"";
            out += groupName(group);
            out += '"';
        }
        if (rng.below(20) == 0) {
            out += " catchup=\"default\" catchup-days=\"7\"";
        }
        out += ',';
        out += name;
        out += "\r\n";
        // Names a group seven places further on, wrapping at the end (298 becomes 5), so it
        // differs from the entry's group-title when both are present.
        if (rng.below(25) == 0) {
            out += "#EXTGRP:";
            out += groupName((group + 7) % kGroups);
            out += "\r\n";
        }
        if (rng.below(14) == 0) {
            out += "#EXTVLCOPT:http-user-agent=Mozilla/5.0 (X11; Linux x86_64)\r\n";
            out += "#EXTVLCOPT:http-referrer=http://portal.example.net/\r\n";
        }
        const QByteArray host = "http://provider.example:8080";
        // Rolls 0-69 are live, 70-87 movies and 88-99 series: 70, 18 and 12 percent.
        if (kindRoll < 70) {
            out += host + "/live/user123/pass456/" + QByteArray::number(100000 + i) + ".ts";
        } else if (kindRoll < 88) {
            out += host + "/movie/user123/pass456/" + QByteArray::number(500000 + i) +
                   (rng.below(2) ? ".mkv" : ".mp4");
        } else {
            out += host + "/series/user123/pass456/" + QByteArray::number(900000 + i) + ".mp4";
        }
        out += "\r\n";
        // Checked after each entry; the 4096 bytes of headroom leave space for the next one within
        // the reserved buffer.
        if (out.size() > (1 << 20) - 4096) {
            if (file.write(out) != out.size()) {
                return false;
            }
            out.resize(0);
        }
    }
    // Writes what is left since the last flush.
    if (file.write(out) != out.size()) {
        return false;
    }
    return file.commit();
}

QString M3uWorkloadGenerator::ensure(int entries) {
    // An existing file is used without looking inside. A change to the generated bytes therefore
    // needs a new version in this name, or old playlists stay in use.
    const QString path =
        benchutil::dataDirectory() + QStringLiteral("/playlist_v1_%1.m3u").arg(entries);
    if (QFileInfo::exists(path) || write(path, entries)) {
        return path;
    }
    return {};
}
