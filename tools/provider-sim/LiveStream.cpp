/*
 * Turns a short clip into a broadcast without end. remux() produces the transport stream, and the
 * constructor walks its packets once, noting where each clock value and continuity counter sits
 * and how long a pass lasts. loop() then copies the clip and patches only those places, while
 * hlsPlaylist() works from the pass length alone. Nothing changes after construction, so several
 * connections can share one object.
 */
#include "LiveStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr std::size_t kPacket = 188;
// PTS, DTS and PCR bases are 33-bit counts of a 90 kHz clock, so they wrap after about 26.5 hours;
// sums are reduced by this.
constexpr std::uint64_t kWrap = 1ULL << 33;
// One frame at 25 fps in 90 kHz ticks: the gap between the clip's last frame and the next pass.
constexpr std::uint64_t kFrameTicks = 3600;

std::uint8_t byteAt(const std::string& s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

// The 33-bit PTS/DTS of a PES header, five bytes with marker bits.
std::uint64_t readPts(const std::string& s, std::size_t at) {
    // Bits 32 to 30 sit in bits 3 to 1 of the first byte; the lowest bit of bytes 0, 2 and 4 is a
    // marker and is shifted out.
    return (std::uint64_t(byteAt(s, at) >> 1 & 0x07) << 30) |
           (std::uint64_t(byteAt(s, at + 1)) << 22) |
           (std::uint64_t(byteAt(s, at + 2) >> 1) << 15) | (std::uint64_t(byteAt(s, at + 3)) << 7) |
           (std::uint64_t(byteAt(s, at + 4)) >> 1);
}

void writePts(std::string& s, std::size_t at, std::uint64_t v) {
    // 0xF1 keeps the four-bit prefix, which tells PTS from DTS, and the marker bit; only the three
    // value bits between them change.
    s[at] = static_cast<char>((byteAt(s, at) & 0xF1) | ((v >> 29) & 0x0E));
    s[at + 1] = static_cast<char>((v >> 22) & 0xFF);
    s[at + 2] = static_cast<char>(((v >> 14) & 0xFE) | 0x01);
    s[at + 3] = static_cast<char>((v >> 7) & 0xFF);
    s[at + 4] = static_cast<char>(((v << 1) & 0xFE) | 0x01);
}

// The 33-bit base of an adaptation field's PCR.
std::uint64_t readPcr(const std::string& s, std::size_t at) {
    return (std::uint64_t(byteAt(s, at)) << 25) | (std::uint64_t(byteAt(s, at + 1)) << 17) |
           (std::uint64_t(byteAt(s, at + 2)) << 9) | (std::uint64_t(byteAt(s, at + 3)) << 1) |
           (std::uint64_t(byteAt(s, at + 4)) >> 7);
}

void writePcr(std::string& s, std::size_t at, std::uint64_t v) {
    s[at] = static_cast<char>((v >> 25) & 0xFF);
    s[at + 1] = static_cast<char>((v >> 17) & 0xFF);
    s[at + 2] = static_cast<char>((v >> 9) & 0xFF);
    s[at + 3] = static_cast<char>((v >> 1) & 0xFF);
    // Only the top bit of this byte belongs to the base. The other seven hold reserved bits and
    // the start of the PCR extension, so they stay.
    s[at + 4] = static_cast<char>((byteAt(s, at + 4) & 0x7F) | ((v & 0x01) << 7));
}

} // namespace

bool LiveStream::remux(const std::string& mediaFile, const std::string& tsPath) {
    // An argument list, never a shell: the paths are passed as they are.
    std::vector<std::string> args = {"ffmpeg",  "-nostdin", "-y",     "-loglevel", "error", "-i",
                                     mediaFile, "-map",     "0:v:0",  "-map",      "0:a?",  "-c",
                                     "copy",    "-f",       "mpegts", tsPath};
    // The pointers refer into args, which must stay unchanged until the spawn; the list ends with
    // a null pointer as exec requires.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Any early return leaves m_valid false. The per-PID table has 8192 slots because a PID has 13
// bits, so any parsed PID is a valid index.
LiveStream::LiveStream(std::string ts) : m_ts(std::move(ts)), m_packetsPerPid(8192, 0) {
    if (m_ts.size() < kPacket || m_ts.size() % kPacket != 0) {
        return;
    }
    std::uint64_t minPts = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t maxPts = 0;
    for (std::size_t p = 0; p < m_ts.size(); p += kPacket) {
        if (byteAt(m_ts, p) != 0x47) {
            return;
        }
        const auto pid =
            static_cast<std::uint16_t>(((byteAt(m_ts, p + 1) & 0x1F) << 8) | byteAt(m_ts, p + 2));
        const bool unitStart = byteAt(m_ts, p + 1) & 0x40;
        // Bit 1 announces an adaptation field, bit 0 a payload; a packet may have both.
        const int control = (byteAt(m_ts, p + 3) >> 4) & 0x03;
        std::size_t payload = p + 4;
        if (control & 0x02) {
            const std::size_t length = byteAt(m_ts, p + 4);
            // A PCR needs one flag byte and six bytes of its own, hence a length of at least 7;
            // flag 0x10 says it is present.
            if (length > 0 && (byteAt(m_ts, p + 5) & 0x10) && length >= 7) {
                m_stamps.push_back({p + 6, true});
            }
            payload = p + 5 + length;
        }
        // Continuity counters advance only on packets with a payload, so the others are neither
        // recorded nor counted.
        if (control & 0x01) {
            m_counters.push_back({p + 3, std::uint8_t(byteAt(m_ts, p + 3) & 0x0F), pid});
            ++m_packetsPerPid[pid];
            // A PES header starts with 00 00 01; its PTS occupies bytes 9 to 13, so 14 bytes must
            // fit in the packet.
            const bool pes = payload + 14 <= p + kPacket && byteAt(m_ts, payload) == 0 &&
                             byteAt(m_ts, payload + 1) == 0 && byteAt(m_ts, payload + 2) == 1;
            if (unitStart && pes) {
                const int flags = byteAt(m_ts, payload + 7) >> 6;
                if (flags & 0x02) {
                    const std::uint64_t pts = readPts(m_ts, payload + 9);
                    minPts = std::min(minPts, pts);
                    maxPts = std::max(maxPts, pts);
                    m_stamps.push_back({payload + 9, false});
                }
                // Flags 3 means a DTS follows the PTS, in bytes 14 to 18. It is shifted like the
                // PTS but does not count towards the pass length.
                if (flags == 0x03 && payload + 19 <= p + kPacket) {
                    m_stamps.push_back({payload + 14, false});
                }
            }
        }
    }
    // Also catches a stream without any PTS, where minPts is still the largest value and maxPts is
    // 0.
    if (maxPts <= minPts) {
        return;
    }
    // The last frame also needs its time on screen. With 250 frames at 25 fps the stamps span 249
    // * 3600 = 896400 ticks, and one more frame makes 900000, or 10 seconds.
    m_loopTicks = maxPts - minPts + kFrameTicks;
    m_valid = true;
}

std::string LiveStream::loop(std::uint64_t n) const {
    std::string out = m_ts;
    if (n == 0 || !m_valid) {
        return out;
    }
    const std::uint64_t shift = (n * m_loopTicks) % kWrap;
    for (const Stamp& s : m_stamps) {
        if (s.pcr) {
            writePcr(out, s.offset, (readPcr(out, s.offset) + shift) % kWrap);
        } else {
            writePts(out, s.offset, (readPts(out, s.offset) + shift) % kWrap);
        }
    }
    // The counters go on as if the packets of every pass followed each other.
    for (const Counter& c : m_counters) {
        // A PID with 37 payload packets whose counter starts at 5 has 5 + 2 * 37 = 79 in pass 2,
        // and 79 & 0x0F is 15.
        const auto moved = static_cast<std::uint8_t>((c.first + n * m_packetsPerPid[c.pid]) & 0x0F);
        out[c.offset] = static_cast<char>((byteAt(out, c.offset) & 0xF0) | moved);
    }
    return out;
}

std::string LiveStream::hlsPlaylist(double secondsSinceStart, const std::string& segmentPrefix,
                                    int window) const {
    // An invalid stream has a length of zero, which would otherwise be a divisor below.
    const double length = std::max(loopSeconds(), 0.001);
    const auto current = static_cast<std::uint64_t>(std::max(0.0, secondsSinceStart) / length);
    // Compared before subtracting, since the unsigned result would wrap early in the broadcast.
    // With 10-second passes and a window of 3, second 47 lists segments 2 to 4, and second 12
    // lists 0 and 1.
    const std::uint64_t first = current + 1 >= std::uint64_t(window) ? current + 1 - window : 0;
    std::string out = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" +
                      std::to_string(static_cast<int>(std::ceil(length))) +
                      "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", length);
    for (std::uint64_t n = first; n <= current; ++n) {
        out += "#EXTINF:" + std::string(duration) + ",\n" + segmentPrefix + std::to_string(n) +
               ".ts\n";
    }
    // No end marker is written, so players treat the list as live and keep reloading it.
    return out;
}
