/*
 * Wires an importer to a test store and a simulated provider and records what it reports. Tests
 * arm faults on the provider, call an import or refresh helper, which waits for the task to
 * finish, and then read the recordings or count rows. The recordings keep growing, so a test that
 * looks at a second run alone has to clear them first.
 */
#pragma once

#include "ProviderSim.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "support/AwaitTask.h"
#include "unit/core/database/StoreTestSupport.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace importtest {

// A store, a simulated provider and an import holder wired to both; the guide seam and the
// slices written are recorded.
class ImportFixture {
public:
    // The provider is started before anything asks for its address. The callbacks hold this, so
    // the fixture has to stay where it was constructed.
    explicit ImportFixture(ProviderSimConfig config) : sim(std::move(config)) {
        sim.start();
        notifier = std::make_unique<PlaylistImportNotifier>(
            fx.store(), [this](const QString& url) { guideSyncs.append(url); });
        notifier->setSliceObserver([this](qsizetype rows) { slices.push_back(rows); });
        // The state is copied at every signal, because the notifier's own state moves on.
        QObject::connect(notifier.get(), &PlaylistImportNotifier::stateChanged,
                         [this] { states.push_back(notifier->state()); });
    }

    [[nodiscard]] QString url(const std::string& pathAndQuery) const {
        return QString::fromStdString(sim.baseUrl() + pathAndQuery);
    }
    [[nodiscard]] QString base() const { return QString::fromStdString(sim.baseUrl()); }

    bool importXtream(const QString& user = "user", const QString& pass = "pass",
                      const QString& epg = {}) {
        return testsupport::awaitTask(notifier->importXtream("Mine", user, pass, base(), epg));
    }
    bool importM3u(const std::string& pathAndQuery, const QString& epg = {}) {
        return testsupport::awaitTask(notifier->importM3u("Mine", url(pathAndQuery), epg));
    }
    bool refresh(qint64 playlistId) {
        auto playlist = storetest::wait(fx.store().getPlaylist(playlistId));
        return testsupport::awaitTask(notifier->refreshPlaylist(*playlist));
    }

    // The condition goes into the SQL as it stands, so text values need their single quotes; the
    // default 1 counts every row.
    [[nodiscard]] qint64 rows(const std::string& where = "1") const {
        return fx.scalar("SELECT count(*) FROM channels WHERE " + where);
    }
    [[nodiscard]] qsizetype playlists() {
        return storetest::wait(fx.store().getPlaylists()).size();
    }
    [[nodiscard]] QString message() const { return notifier->state().statusMessage; }

    // The (progress, message) steps published, in order.
    [[nodiscard]] QStringList steps() const {
        QStringList out;
        for (const auto& s : states) {
            // QString::number writes no trailing zeros: 0.2 gives "0.2" and 1.0 gives "1".
            out.append(QString::number(s.progress) + " " + s.statusMessage);
        }
        return out;
    }

    storetest::StoreFixture fx;
    ProviderSim sim;
    // Declared after the store and the provider, so it is destroyed before them.
    std::unique_ptr<PlaylistImportNotifier> notifier;
    QStringList guideSyncs;
    std::vector<qsizetype> slices;
    std::vector<PlaylistImportState> states;
};

} // namespace importtest
