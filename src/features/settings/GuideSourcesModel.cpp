/*
 * Holds an editable copy of the guide settings for a dialog and writes it to the database on
 * request, followed by a download of the custom guide where the mode calls for one. The setters
 * alter only the copy and emit changed(); nothing reaches the store before saveAndSync(). That
 * coroutine works from a snapshot, raises m_syncing so that edits to the settings are ignored
 * while it is suspended, and reduces a store error, a failed sync or the number of mapped channels
 * to one message.
 */
#include "features/settings/GuideSourcesModel.h"

#include "core/database/DatabaseHelper.h"
#include "core/database/SettingKeys.h"
#include "core/services/CustomEpgService.h"
#include "features/settings/SettingsTexts.h"

#include <QPointer>

namespace st = settingstexts;

GuideSourcesModel::GuideSourcesModel(GuideSettings initial, DatabaseHelper& store,
                                     CustomEpgService& guide, Now now, QObject* parent)
    : QObject(parent), m_settings(std::move(initial)), m_store(store), m_guide(guide),
      m_now(now ? std::move(now) : Now([] { return QTime::currentTime(); })) {}

// The playlist mode wins over a URL that is still filled in. In the other modes only the URL
// counts, so custom mode with an empty URL reads "Merged Guide".
QString GuideSourcesModel::activeGuide() const {
    if (m_settings.mode == st::kGuidePlaylistMode) {
        return QStringLiteral("Xtream XMLTV Provider");
    }
    return m_settings.url.isEmpty() ? QStringLiteral("Merged Guide")
                                    : QStringLiteral("Custom XMLTV Guide");
}

void GuideSourcesModel::setMode(const QString& mode) {
    if (m_syncing || m_settings.mode == mode) {
        return;
    }
    m_settings.mode = mode;
    emit changed();
}

void GuideSourcesModel::setUrl(const QString& text) {
    if (m_syncing || m_settings.url == text) {
        return;
    }
    m_settings.url = text;
    // Only the playlist mode gives way, because the merged mode uses the URL too. Emptying the
    // field does not switch the mode back.
    if (!text.isEmpty() && m_settings.mode == st::kGuidePlaylistMode) {
        m_settings.mode = st::kGuideCustomMode;
    }
    emit changed();
}

void GuideSourcesModel::pasteUrl(const QString& clipboardText) {
    const QString text = clipboardText.trimmed();
    if (!text.isEmpty()) {
        setUrl(text);
    }
}

void GuideSourcesModel::clearUrl() {
    setUrl(QString());
}

void GuideSourcesModel::setTimeShift(const QString& shift) {
    if (m_syncing || m_settings.timeShift == shift) {
        return;
    }
    m_settings.timeShift = shift;
    emit changed();
}

void GuideSourcesModel::setAutoRefresh(const QString& choice) {
    if (m_syncing || m_settings.autoRefresh == choice) {
        return;
    }
    m_settings.autoRefresh = choice;
    emit changed();
}

// Unlike the settings above, this is not blocked by m_syncing: it is dialog state and never
// stored.
void GuideSourcesModel::setEditing(bool editing) {
    if (m_editing != editing) {
        m_editing = editing;
        emit changed();
    }
}

void GuideSourcesModel::setProgress(const QString& text, double fraction) {
    m_progressText = text.isEmpty() ? st::kGuideWorking : text;
    m_progress = fraction;
    emit changed();
}

QCoro::Task<GuideSourcesModel::Outcome> GuideSourcesModel::saveAndSync() {
    // A second call during a run gets the default Outcome: success false and an empty message.
    if (m_syncing) {
        co_return Outcome{};
    }
    // Becomes null when the model is destroyed, so the progress callback and the final reset can
    // test it before they touch members.
    const QPointer<GuideSourcesModel> alive(this);
    m_syncing = true;
    m_editing = false;
    // Its changed() also announces the two flags set just above, so they have to be set first.
    setProgress(st::kGuideConnecting, 0.1);

    m_settings.url = m_settings.url.trimmed();
    const QTime now = m_now();
    // Both numbers are padded to two digits: 9:05 gives "Today at 09:05". The time is that of the
    // save, taken before the download begins.
    m_settings.lastSync = QStringLiteral("Today at %1:%2")
                              .arg(now.hour(), 2, 10, QLatin1Char('0'))
                              .arg(now.minute(), 2, 10, QLatin1Char('0'));
    // Listeners, stored rows and download all use this one copy.
    const GuideSettings toStore = m_settings;
    emit saved(toStore);

    Outcome outcome;
    try {
        const QList<std::pair<QString, QString>> rows{
            {settingkeys::kEpgSourceMode, toStore.mode},
            {settingkeys::kCustomEpgUrl, toStore.url},
            {settingkeys::kEpgTimeOffset, toStore.timeShift},
            {settingkeys::kEpgAutoRefresh, toStore.autoRefresh},
            {settingkeys::kEpgLastSync, toStore.lastSync}};
        // The rows are written one after another; a throw skips the remaining rows and the
        // download.
        for (const auto& [key, value] : rows) {
            auto write = m_store.setSetting(key, value);
            co_await std::move(write);
        }
        const bool usesCustom =
            toStore.mode == st::kGuideCustomMode || toStore.mode == st::kGuideMergedMode;
        // Having nothing to download counts as success, so a playlist mode save goes straight on
        // to the channel count message.
        if (toStore.url.isEmpty() || !usesCustom) {
            outcome.success = true;
        } else {
            auto sync = m_guide.syncCustomEpg(
                toStore.url,
                [this, alive](const QString& text, double fraction) {
                    if (alive) {
                        setProgress(text, fraction);
                    }
                },
                toStore.timeShift);
            outcome.success = co_await std::move(sync);
        }
    } catch (const std::exception& error) {
        // "EPG saved" would be untrue here: say what happened instead.
        outcome.message = st::kGuideNotSaved + QString::fromUtf8(error.what());
    }
    // A message set by the catch block is kept. Otherwise a failure takes the service's reason or
    // a general text.
    if (outcome.message.isEmpty() && !outcome.success) {
        const QString reason = m_guide.lastSyncError();
        outcome.message = reason.isEmpty() ? st::kGuideSavedFailed : reason;
    } else if (outcome.message.isEmpty()) {
        const int mapped = m_guide.mappedChannelCount();
        // A count of 0 gives the "no channels" text, 12 gives guideSavedChannels(12).
        outcome.message = mapped < 1 ? st::kGuideSavedNoChannels : st::guideSavedChannels(mapped);
    }
    if (alive) {
        m_syncing = false;
        emit changed();
    }
    co_return outcome;
}
