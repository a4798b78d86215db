// Which dialog each card opens, and what its choices do on this screen. Each dialog is its own
// model; the screen hands it the values it shows and the actions it calls.
#include "features/settings/SettingsScreen.h"

#include "core/player/MpvEngineInfo.h"
#include "core/services/DeviceIdentityService.h"
#include "core/services/LumoraApiService.h"
#include "core/services/ParentalPin.h"
#include "core/services/WebPanelSettings.h"
#include "core/app/AppContainer.h"
#include "core/app/PlaybackChoices.h"
#include "core/ui/ConfirmDialog.h"
#include "core/app/GuideEvents.h"
#include "core/app/GuideServiceAccess.h"
#include "core/app/StoreAccess.h"
#include "core/services/LiteModeService.h"
#include "core/services/StreamBufferService.h"
#include "core/utils/SubtitleLanguageHelper.h"
#include "shared/channels/ChannelFontSize.h"
#include "features/settings/AboutDialogModel.h"
#include "features/settings/ClearDataDialogModel.h"
#include "features/settings/DeviceIdentityDialogModel.h"
#include "features/settings/GuideDialogModel.h"
#include "features/settings/OptionsDialogModel.h"
#include "features/settings/ParentalDialogModel.h"
#include "features/settings/ParentalPinFlow.h"
#include "features/settings/PlayerSettingsDialogModel.h"
#include "features/settings/SettingsTexts.h"
#include "features/settings/SpeedTestDialogModel.h"
#include "features/settings/TrailersDialogModel.h"
#include "shared/channels/ChannelFontSize.h"

namespace st = settingstexts;

// Each dialog gets the present values and callbacks into this screen. openDialog() takes the
// ownership, so whatever needs the pointer, such as a load or a connection, has to come before the
// std::move.
void SettingsScreen::openItemDialog(const QString& id) {
    DatabaseHelper& db = container().get<StoreAccess>().db();
    if (id == QLatin1String("epg")) {
        openGuideDialog();
    } else if (id == QLatin1String("device_key")) {
        auto dialog = std::make_unique<DeviceIdentityDialogModel>(
            [this] { showMessage(st::kMacCopied, QStringLiteral("success"), kMessageMs); });
        // The move below hands over the pointer only; the dialog stays at the same address, so a
        // load already under way can go on.
        run(dialog->load(container()));
        openDialog(std::move(dialog));
    } else if (id == QLatin1String("buffer_profile")) {
        // The current profile is passed by name, the same form in which chooseBufferProfile()
        // looks up the choice.
        openDialog(std::make_unique<OptionsDialogModel>(
            QStringLiteral("Stream Buffer Optimization"),
            QStringLiteral("Select pre-buffering duration to optimize for your network"),
            QStringLiteral("bolt"), st::bufferOptions(),
            bufferProfiles::recordOf(container().get<PlaybackChoices>().buffering().currentProfile()).name,
            [this](const QString& v) { chooseBufferProfile(v); }));
    } else if (id == QLatin1String("subtitle")) {
        QList<st::Option> options;
        for (const SubtitleLanguage& language : SubtitleLanguageHelper::languages()) {
            // The title serves both as the text shown and as the value handed back, so
            // m_values.defaultSubtitle holds a title.
            options << st::Option{language.title, language.subtitle, language.title};
        }
        openDialog(std::make_unique<OptionsDialogModel>(
            QStringLiteral("Default Subtitle Language"),
            QStringLiteral("Choose preferred subtitle track for Movies and TV Series"),
            QStringLiteral("subtitles"), options, m_values.defaultSubtitle,
            [this](const QString& v) { chooseSubtitle(v); }));
    } else if (id == QLatin1String("channel_font_size")) {
        QList<st::Option> options;
        for (const ChannelFontSize& size : ChannelFontSize::values()) {
            // Here the two differ: the label is shown, while the key is handed back and compared
            // with fontSizeKey.
            options << st::Option{size.label(), size.subtitle(), size.key()};
        }
        openDialog(std::make_unique<OptionsDialogModel>(
            QStringLiteral("Channel List Font Size"),
            QStringLiteral("Choose optimal font size for your screen distance & TV size"),
            QStringLiteral("format_size"), options, m_values.fontSizeKey,
            [this](const QString& v) { chooseFontSize(v); }));
    } else if (id == QLatin1String("parental")) {
        openParentalDialog(false);
    } else if (id == QLatin1String("clear_history")) {
        // The first callback lets the dialog put up another dialog with its question; the second
        // starts the clearing, with kind copied into the coroutine.
        openDialog(std::make_unique<ClearDataDialogModel>(
            [this](std::unique_ptr<TvDialogModel> question) { openDialog(std::move(question)); },
            [this](const QString& kind) { run(clearData(kind)); }));
    } else if (id == QLatin1String("speed_test")) {
        openDialog(std::make_unique<SpeedTestDialogModel>(db));
    } else if (id == QLatin1String("player_settings")) {
        openPlayerSettingsDialog();
    } else if (id == QLatin1String("trailers")) {
        auto dialog = std::make_unique<TrailersDialogModel>(
            m_values.tmdbApiKey, [this](const QString& text) { setTmdbApiKey(text); });
        // The dialog is also the connection's context, so the connection ends with it and d is not
        // used after that. The raw pointer is taken now because the unique_ptr is empty after the
        // move.
        connect(this, &SettingsScreen::valuesChanged, dialog.get(),
                [this, d = dialog.get()] { d->show(m_values.tmdbApiKey); });
        openDialog(std::move(dialog));
    } else if (id == QLatin1String("about")) {
        // Gets the versions known at this moment, which are still the empty ones if the engine has
        // not answered.
        auto dialog = std::make_unique<AboutDialogModel>(m_engineVersions);
        run(dialog->load(db));
        openDialog(std::move(dialog));
    }
}

void SettingsScreen::openPlayerSettingsDialog() {
    // Captures the screen and not the values, so each call reads them afresh: once for the
    // constructor, then on each valuesChanged. The mode comes from the lite mode service, the rest
    // from m_values.
    const auto shown = [this] {
        return PlayerSettingsDialogModel::Shown{container().get<PlaybackChoices>().liteMode().isLiteMode(),
                                                m_values.playerEngine, m_values.videoDecoder,
                                                m_values.aspectRatio};
    };
    auto dialog = std::make_unique<PlayerSettingsDialogModel>(
        shown(), m_engineVersions,
        PlayerSettingsDialogModel::Choices{
            [this](const QString& v) { choosePlaybackMode(v); },
            [this](const QString& v) { choosePlayerEngine(v); },
            [this](const QString& v) { chooseVideoDecoder(v); },
            [this](const QString& v) { chooseAspectRatio(v); }});
    // This closes the circle for the mode row: choosePlaybackMode() takes over the engine that
    // lite mode set and emits valuesChanged, and show() then corrects the engine row while the
    // dialog is open.
    connect(this, &SettingsScreen::valuesChanged, dialog.get(),
            [shown, d = dialog.get()] { d->show(shown()); });
    openDialog(std::move(dialog));
}

void SettingsScreen::openGuideDialog() {
    auto model =
        std::make_unique<GuideDialogModel>(m_values.guide, container().get<StoreAccess>().db(),
                                           container().get<GuideServiceAccess>().guide());
    // Taken before the move, for the connection and the save callback below.
    GuideDialogModel* d = model.get();
    GuideSourcesModel& guide = d->guide();
    // Keeps the screen's copy up to date, so the next guide dialog opens with what was saved and
    // not with what was read at the start.
    connect(&guide, &GuideSourcesModel::saved, this,
            [this](const GuideSettings& saved) { m_values.guide = saved; });
    d->onSaveRequested([this, d] { run(saveGuide(d)); });
    openDialog(std::move(model));
}

// The QPointer turns null if the dialog is destroyed during the sync. It has to be valid on entry,
// since it is used before the first wait.
QCoro::Task<> SettingsScreen::saveGuide(QPointer<GuideDialogModel> dialog) {
    const auto alive = aliveGuard();
    auto saving = dialog->guide().saveAndSync();
    const GuideSourcesModel::Outcome outcome = co_await std::move(saving);
    container().get<GuideEvents>().announceChanged();
    // A dialog the user closed in the meantime is not closed again, and the result is then not
    // reported.
    if (!alive || !dialog || !dialog->isOpen()) {
        co_return;
    }
    // Closes after a failed sync as well; only the message and its kind tell the two apart.
    dialog->close();
    showMessage(outcome.message,
                outcome.success ? QStringLiteral("success") : QStringLiteral("info"), kMessageMs);
}

void SettingsScreen::openParentalDialog(bool reopened) {
    // The flow opens its PIN questions through this screen and gets the screen as its context, so
    // its steps end when the screen goes.
    ParentalPinFlow pins(
        container().get<StoreAccess>().db(), this,
        [this](std::unique_ptr<TvDialogModel> dialog) { openDialog(std::move(dialog)); },
        [this](const QString& text) { showMessage(text, QStringLiteral("error"), kMessageMs); });
    // Known once the dialog exists; the lock's action outlives it.
    auto shown = std::make_shared<QPointer<ParentalDialogModel>>();
    // The lock's callback is made before the dialog exists, so it holds a shared slot that is
    // filled in once the dialog is built. The slot's QPointer turns null when the dialog is
    // destroyed.
    auto dialog = std::make_unique<ParentalDialogModel>(
        m_values.parentalLock, m_values.blockAdult, reopened, std::move(pins),
        ParentalDialogModel::Actions{
            // "Block 18+" is usable only with the lock on: after the lock moved the dialog shows
            // itself again with that switch enabled or disabled, the focus where it was.
            [this, shown](bool on) {
                // Has to come before the reopening, because the new dialog takes its switches from
                // m_values.
                setParentalLock(on);
                if (*shown) {
                    (*shown)->close();
                }
                openParentalDialog(true);
            },
            [this](bool on) { setBlockAdult(on); },
            [this](QString pin) { run(changeParentalPin(std::move(pin))); },
            [this] { run(resetParentalPin()); }});
    *shown = dialog.get();
    openDialog(std::move(dialog));
}
