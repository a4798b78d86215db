#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A live channel as providers broadcast it, made of the simulator's media clip: the clip remuxed
// once to MPEG-TS and then repeated with its timestamps and continuity counters carried on, so a
// player sees one endless broadcast rather than a file that ends. The same loops also make an HLS
// live variant: a sliding window of whole-clip segments that moves on with the clock.
class LiveStream {
public:
    // Remuxes the video and audio of `mediaFile` to MPEG-TS at `tsPath` with ffmpeg; false when
    // that fails (no ffmpeg, or a file that is not media).
    static bool remux(const std::string& mediaFile, const std::string& tsPath);

    // Reads a transport stream; invalid() when the bytes are not one or carry no timestamps.
    explicit LiveStream(std::string ts);

    [[nodiscard]] bool valid() const { return m_valid; }
    // Bytes and play time of one pass of the clip.
    [[nodiscard]] std::size_t loopBytes() const { return m_ts.size(); }
    [[nodiscard]] double loopSeconds() const { return double(m_loopTicks) / 90000.0; }

    // Pass `n` of the clip (0 is the clip as it is), timed to follow pass n - 1.
    [[nodiscard]] std::string loop(std::uint64_t n) const;

    // The live HLS playlist `secondsSinceStart` into the broadcast: the last `window` passes,
    // each a segment at `segmentPrefix` + its number + ".ts".
    [[nodiscard]] std::string hlsPlaylist(double secondsSinceStart,
                                          const std::string& segmentPrefix, int window = 3) const;

private:
    struct Stamp {
        std::size_t offset; // byte offset of the 33-bit value's first byte
        bool pcr;           // a PCR base (else a PES PTS or DTS)
    };
    struct Counter {
        std::size_t offset; // byte offset of the header byte holding the counter
        std::uint8_t first; // the counter in the clip
        std::uint16_t pid;
    };

    std::string m_ts;
    bool m_valid = false;
    std::uint64_t m_loopTicks = 0;
    std::vector<Stamp> m_stamps;
    std::vector<Counter> m_counters;
    std::vector<std::uint32_t> m_packetsPerPid; // payload packets of each PID in one pass
};
