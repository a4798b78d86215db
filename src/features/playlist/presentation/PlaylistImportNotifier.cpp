#include "features/playlist/presentation/PlaylistImportNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/HttpClient.h"

PlaylistImportNotifier::PlaylistImportNotifier()
    : PlaylistImportNotifier(DatabaseHelper::instance()) {}

PlaylistImportNotifier::PlaylistImportNotifier(DatabaseHelper& db, GuideSyncStarter guideSync,
                                               QObject* parent)
    : QObject(parent), m_db(&db), m_guideSync(std::move(guideSync)) {}

PlaylistImportNotifier::~PlaylistImportNotifier() = default;

QCoro::Task<bool> PlaylistImportNotifier::importM3u(QString, QString, QString, QString) {
    co_return false;
}

QCoro::Task<bool> PlaylistImportNotifier::importXtream(QString, QString, QString, QString, QString,
                                                       QString) {
    co_return false;
}

QCoro::Task<bool> PlaylistImportNotifier::refreshPlaylist(Record) {
    co_return false;
}

void PlaylistImportNotifier::restoreUserState(RecordList&) const {}

QString PlaylistImportNotifier::_cleanBaseUrl(const QString& address) {
    return address;
}

QVariantList PlaylistImportNotifier::_toList(const QVariant&) {
    return {};
}

void PlaylistImportNotifier::publish(PlaylistImportState next) {
    m_state = std::move(next);
    emit stateChanged();
}

bool PlaylistImportNotifier::fail(const QString&) {
    return false;
}
