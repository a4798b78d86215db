/*
 * Answers two questions about the media engine: which versions it reports and which decoder was
 * last noted. For the versions a throwaway engine is started on a worker thread, asked and
 * destroyed, and the answer is kept in g_versions for later calls. The decoder comes the other
 * way: noteDecoderInUse stores it in g_decoder and decoderInUse reads it back.
 */
#include "core/player/MpvEngineInfo.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <mpv/client.h>

#include <optional>

namespace {

std::optional<MpvEngineInfo::Versions> g_versions;
QString g_decoder;

// Takes ownership of a string the engine allocated: the text is copied first, then released with
// mpv_free, which accepts null. A property without a value becomes an empty string.
QString takeString(char* text) {
    QString value = text ? QString::fromUtf8(text) : QString();
    mpv_free(text);
    return value;
}

// The engine answers its version only once initialised; nothing is opened or drawn.
MpvEngineInfo::Versions askEngine() {
    MpvEngineInfo::Versions versions;
    mpv_handle* handle = mpv_create();
    if (!handle) {
        return versions;
    }
    // Null outputs keep this short-lived engine from opening a window or a sound device.
    mpv_set_option_string(handle, "vo", "null");
    mpv_set_option_string(handle, "ao", "null");
    mpv_set_option_string(handle, "config", "no");
    mpv_set_option_string(handle, "load-scripts", "no");
    mpv_set_option_string(handle, "ytdl", "no");
    if (mpv_initialize(handle) >= 0) {
        versions.engine = takeString(mpv_get_property_string(handle, "mpv-version"));
        versions.ffmpeg = takeString(mpv_get_property_string(handle, "ffmpeg-version"));
    }
    // Runs whether or not the engine initialised; after a failed start both version strings stay
    // empty.
    mpv_terminate_destroy(handle);
    return versions;
}

} // namespace

QCoro::Task<MpvEngineInfo::Versions> MpvEngineInfo::versions() {
    if (!g_versions) {
        QFuture<Versions> asking = QtConcurrent::run(askEngine);
        const Versions found = co_await asking;
        // Whatever came back is kept, empty strings included, so a failed attempt is not repeated.
        g_versions = found;
    }
    // A copy: the task's result is moved out of whatever co_return names.
    Versions known = *g_versions;
    co_return known;
}

QString MpvEngineInfo::decoderInUse() {
    return g_decoder;
}

void MpvEngineInfo::noteDecoderInUse(const QString& hwdecCurrent) {
    // "vaapi" is stored as it is, while "no" and "" become "software", so g_decoder is empty only
    // until the first report.
    g_decoder = hwdecCurrent.isEmpty() || hwdecCurrent == QLatin1String("no")
                    ? QStringLiteral("software")
                    : hwdecCurrent;
}
