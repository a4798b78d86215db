/*
 * Fills an information dialog in two stages. The constructor writes what is known at once, namely
 * the versions and the decoder, and puts placeholder texts in the two count rows. load() then
 * reads the store's statistics and overwrites those two rows through the row numbers kept from the
 * constructor.
 */
#include "features/settings/AboutDialogModel.h"

#include "core/database/DatabaseHelper.h"
#include "core/ui/QmlView.h"
#include "features/settings/InfoRowsModel.h"
#include "features/settings/SettingsTexts.h"

#include <QPointer>

namespace st = settingstexts;

AboutDialogModel::AboutDialogModel(const MpvEngineInfo::Versions& versions, QObject* parent)
    : TvDialogModel(QStringLiteral("About Lumora"), parent), m_info(new InfoRowsModel(this)) {
    setIcon(QStringLiteral("info"));
    // The engine's own version text is long; it reads whole.
    setCardWidth(800);
    m_info->add(QStringLiteral("App Version"), st::kAppVersion);
    m_info->add(QStringLiteral("Video Engine"),
                st::engineVersion(versions.engine, versions.ffmpeg));
    QString decoding = st::decoderInUse(MpvEngineInfo::decoderInUse());
    decoding[0] = decoding[0].toUpper();
    m_info->add(QStringLiteral("Video Decoding"), decoding);
    // The row numbers are kept because load() replaces these two placeholders; they stay as they
    // are if it is not run.
    m_playlistRow = m_info->add(QStringLiteral("Active Playlists"), QStringLiteral("1 configured"));
    m_itemRow = m_info->add(QStringLiteral("Channels Indexed"), QStringLiteral("0 total items"));
    setBodyView(qmlView(QStringLiteral("features/settings/InfoRowsBody.qml")));
    setBodyModel(m_info);
    addButton(
        QStringLiteral("Close"), [this] { close(); }, ButtonStyle::Primary, true);
}

QCoro::Task<> AboutDialogModel::load(DatabaseHelper& store) {
    // The dialog can be deleted while the statistics are read, so no member is touched after the
    // wait until this pointer has been checked.
    const QPointer<AboutDialogModel> alive(this);
    auto reading = store.getDatabaseStats();
    const QMap<QString, qint64> stats = co_await std::move(reading);
    if (!alive) {
        co_return;
    }
    m_info->setValue(m_playlistRow, QString::number(stats.value(QStringLiteral("playlists"))) +
                                        QStringLiteral(" configured"));
    // A key absent from the map counts as 0. With 120 live, 30 movies and 5 series the row reads
    // "155 total items".
    const qint64 total = stats.value(QStringLiteral("live")) +
                         stats.value(QStringLiteral("movies")) +
                         stats.value(QStringLiteral("series"));
    m_info->setValue(m_itemRow, QString::number(total) + QStringLiteral(" total items"));
}
