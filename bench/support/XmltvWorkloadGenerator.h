#pragma once

#include <QByteArray>
#include <QString>

// A deterministic XMLTV guide shaped like a large provider's: channels with display names and
// logos, then about one programme per hour per channel with zones, entities, non-ASCII titles
// and descriptions. The same arguments always give the same bytes.
class XmltvWorkloadGenerator {
public:
    struct Options {
        int channels = 5000;
        int days = 7;
        quint32 seed = 42;
    };

    // Writes the guide to `path` in pieces (the whole text is never held in memory). Returns the
    // number of programmes written, or -1 when the file cannot be written.
    static qint64 writeFile(const QString& path, const Options& options);

    // The guide as one text, for small workloads.
    [[nodiscard]] static QByteArray generate(const Options& options);

    // `path` when it already holds the guide for `options`, else writes it first.
    static bool ensureFile(const QString& path, const Options& options);

    // Id and display name of channel `index` (1-based), as written in the guide.
    [[nodiscard]] static QString channelId(const Options& options, int index);
    [[nodiscard]] static QString displayName(const Options& options, int index);
};
