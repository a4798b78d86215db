/*
 * Brings up one engine and hands it over ready for use. start creates the handle, sets the options
 * that must be in place beforehand, then initialises the engine and wraps it in a shared MpvCore.
 * The order is essential: options such as the outputs and the protocol list have to be set between
 * mpv_create and mpv_initialize. The caller gets either a running engine or null.
 */
#include "core/player/MpvEngineStart.h"

#include "core/player/MpvProperties.h"
#include "core/player/PlayerEngine.h"
#include "core/utils/LogCategories.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

namespace {

// A refusal is logged with the option's name and not returned, so start carries on with the next
// option.
void setStartOption(mpv_handle* handle, const char* name, const QString& value) {
    const int rc = mpv_set_option_string(handle, name, value.toUtf8().constData());
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] engine option" << name << "refused:" << mpv_error_string(rc);
    }
}

// The allow-list applies to every address the engine opens itself and to every address a
// playlist or container makes it open on its behalf.
void restrictProtocols(mpv_handle* handle) {
    // The node structures need writable char pointers, so both constants are copied into byte
    // arrays. These and the nodes built on them must stay alive until the loop below ends.
    QByteArray key(mpvprop::kProtocolWhitelist);
    QByteArray protocols(playertext::kProtocols);
    char* keys[] = {key.data()};
    mpv_node values[1];
    values[0].format = MPV_FORMAT_STRING;
    values[0].u.string = protocols.data();
    // A map with one entry: the node list holds a count of 1 and two parallel arrays, where
    // keys[0] names values[0].
    mpv_node_list list{1, values, keys};
    mpv_node map;
    map.format = MPV_FORMAT_NODE_MAP;
    map.u.list = &list;
    for (const char* name : {mpvprop::kStreamLavfOptions, mpvprop::kDemuxerLavfOptions}) {
        const int rc = mpv_set_option(handle, name, MPV_FORMAT_NODE, &map);
        if (rc < 0) {
            qCWarning(lcPlayer).noquote()
                << "[Player] engine option" << name << "refused:" << mpv_error_string(rc);
        }
    }
}

} // namespace

MpvCorePtr MpvEngineStart::start(BufferProfile profile) {
    mpv_handle* handle = mpv_create();
    if (!handle) {
        qCWarning(lcPlayer).noquote() << "[Player] the engine could not be created";
        return nullptr;
    }
    const PlayerEngineConfig& config = PlayerEngine::config();
    setStartOption(handle, mpvprop::kVideoOutput, config.videoOutput);
    // An empty setting leaves the choice of sound output to the engine.
    if (!config.audioOutput.isEmpty()) {
        setStartOption(handle, mpvprop::kAudioOutput, config.audioOutput);
    }
    // The engine would otherwise hand an address it cannot open (credentials included) to an
    // outside downloader that may fetch from anywhere.
    setStartOption(handle, mpvprop::kYtdl, QStringLiteral("no"));
    // The option is passed as decimal text: balanced gives "33554432".
    setStartOption(handle, mpvprop::kStreamBufferSize,
                   QString::number(bufferProfiles::recordOf(profile).bufferSize));
    restrictProtocols(handle);
    // Requested before mpv_initialize so that messages from the start itself are reported too.
    mpv_request_log_messages(handle, mpvprop::kLogLevel);

    const int rc = mpv_initialize(handle);
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] the engine did not start:" << mpv_error_string(rc);
        // No MpvCore owns the handle yet, so it has to be destroyed by hand here.
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    // From here on the MpvCore owns the handle, and the engine ends when the last shared pointer
    // to it is gone.
    return std::make_shared<MpvCore>(handle);
}
