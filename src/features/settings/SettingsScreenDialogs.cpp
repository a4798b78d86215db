// The dialogs of the settings screen: each is built from the dialog kit's rows and calls the
// screen's actions, so what a choice does is tested without drawing anything.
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
#include "core/ui/QmlView.h"
#include "core/app/StoreAccess.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/SubtitleLanguageHelper.h"
#include "shared/channels/ChannelFontSize.h"
#include "features/settings/GuideDialogModel.h"
#include "features/settings/InfoRowsModel.h"
#include "features/settings/ParentalPinFlow.h"
#include "features/settings/SettingsTexts.h"
#include "features/settings/SpeedTestModel.h"

#include <QClipboard>
#include <QGuiApplication>

namespace st = settingstexts;

namespace {

using Style = TvDialogModel::ButtonStyle;

// One dot per digit: the digits themselves are never shown (nor kept).
QString masked(const QString& pin) {
    return QString(pin.size(), QChar(0x2022));
}

void copyToClipboard(const QString& text) {
    if (auto* app = qGuiApp) {
        app->clipboard()->setText(text);
    }
}

} // namespace

void SettingsScreen::openItemDialog(const QString& id) {
    if (id == QLatin1String("epg")) {
        openGuideDialog();
    } else if (id == QLatin1String("device_key")) {
        openDeviceIdentityDialog();
    } else if (id == QLatin1String("buffer_profile")) {
        _showOptionsDialog(
            QStringLiteral("Stream Buffer Optimization"),
            QStringLiteral("Select pre-buffering duration to optimize for your network"),
            QStringLiteral("bolt"), st::bufferOptions(),
            bufferProfiles::recordOf(
                container().get<PlaybackChoices>().buffering().currentProfile())
                .name,
            [this](const QString& v) { chooseBufferProfile(v); });
    } else if (id == QLatin1String("subtitle")) {
        QList<st::Option> options;
        for (const SubtitleLanguage& language : SubtitleLanguageHelper::languages()) {
            options << st::Option{language.title, language.subtitle, language.title};
        }
        _showOptionsDialog(
            QStringLiteral("Default Subtitle Language"),
            QStringLiteral("Choose preferred subtitle track for Movies and TV Series"),
            QStringLiteral("subtitles"), options, m_values.defaultSubtitle,
            [this](const QString& v) { chooseSubtitle(v); });
    } else if (id == QLatin1String("channel_font_size")) {
        QList<st::Option> options;
        for (const ChannelFontSize& size : ChannelFontSize::values()) {
            options << st::Option{size.label(), size.subtitle(), size.key()};
        }
        _showOptionsDialog(
            QStringLiteral("Channel List Font Size"),
            QStringLiteral("Choose optimal font size for your screen distance & TV size"),
            QStringLiteral("format_size"), options, m_values.fontSizeKey,
            [this](const QString& v) { chooseFontSize(v); });
    } else if (id == QLatin1String("parental")) {
        openParentalDialog();
    } else if (id == QLatin1String("clear_history")) {
        openClearDialog();
    } else if (id == QLatin1String("speed_test")) {
        openSpeedTestDialog();
    } else if (id == QLatin1String("player_settings")) {
        openPlayerSettingsDialog();
    } else if (id == QLatin1String("trailers")) {
        openTrailersDialog();
    } else if (id == QLatin1String("about")) {
        openAboutDialog();
    }
}

void SettingsScreen::_showOptionsDialog(const QString& title, const QString& subtitle,
                                        const QString& icon, const QList<st::Option>& options,
                                        const QString& current,
                                        std::function<void(const QString&)> onChoose) {
    auto model = std::make_unique<TvDialogModel>(title);
    model->setSubtitle(subtitle);
    model->setIcon(icon);
    TvDialogModel* dialog = model.get();
    for (const st::Option& option : options) {
        const bool selected = option.value == current;
        dialog->addOptionCard(
            option.title, option.subtitle, selected,
            [dialog, onChoose, value = option.value] {
                onChoose(value);
                dialog->close();
            },
            selected);
    }
    openDialog(std::move(model));
}

void SettingsScreen::openPlayerSettingsDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("Player Settings"));
    model->setIcon(QStringLiteral("settings"));
    // Wide enough that each row's line about this machine reads whole.
    model->setCardWidth(960);
    TvDialogModel* d = model.get();
    const int mode = d->addOptionRow(
        QStringLiteral("Playback Mode (Speed vs Quality)"), st::kPlaybackModeSubtitle,
        container().get<PlaybackChoices>().liteMode().isLiteMode() ? st::kFastMode
                                                                   : st::kQualityMode,
        {st::kFastMode, st::kQualityMode}, [this](const QString& v) { choosePlaybackMode(v); },
        true);
    const int engine = d->addOptionRow(
        QStringLiteral("Default Video Player"),
        st::engineLine(m_engineVersions.engine, m_engineVersions.ffmpeg),
        shownEngine(m_values.playerEngine), {st::kBuiltInEngine, st::kExternalEngine},
        [this](const QString& v) { choosePlayerEngine(v); });
    const int decoder = d->addOptionRow(QStringLiteral("Video Decoder Engine"),
                                        QStringLiteral("In use: ") +
                                            st::decoderInUse(MpvEngineInfo::decoderInUse()),
                                        shownDecoder(m_values.videoDecoder), st::kDecoders,
                                        [this](const QString& v) { chooseVideoDecoder(v); });
    const int aspect =
        d->addOptionRow(QStringLiteral("Default Aspect Ratio"),
                        QStringLiteral("Preferred display mode for streams"), m_values.aspectRatio,
                        st::kAspectRatios, [this](const QString& v) { chooseAspectRatio(v); });
    d->addButton(QStringLiteral("Save & Close"), [d] { d->close(); });
    // Each row stores at once and shows what is now in effect.
    const auto refresh = [this, d, mode, engine, decoder, aspect] {
        d->setOptionValue(mode, container().get<PlaybackChoices>().liteMode().isLiteMode()
                                    ? st::kFastMode
                                    : st::kQualityMode);
        d->setOptionValue(engine, shownEngine(m_values.playerEngine));
        d->setOptionValue(decoder, shownDecoder(m_values.videoDecoder));
        d->setOptionValue(aspect, m_values.aspectRatio);
    };
    connect(this, &SettingsScreen::valuesChanged, d, refresh);
    openDialog(std::move(model));
}

QString SettingsScreen::shownEngine(const QString& title) {
    return title.contains(QLatin1String("External")) ? st::kExternalEngine : st::kBuiltInEngine;
}

QString SettingsScreen::shownDecoder(const QString& title) {
    // The player decodes in software exactly for such titles; anything else tries hardware.
    return title.contains(QLatin1String("software"), Qt::CaseInsensitive) ? st::kSoftwareDecoder
                                                                          : st::kDecoders.first();
}

void SettingsScreen::openGuideDialog() {
    auto model =
        std::make_unique<GuideDialogModel>(m_values.guide, container().get<StoreAccess>().db(),
                                           container().get<GuideServiceAccess>().guide());
    GuideDialogModel* d = model.get();
    GuideSourcesModel& guide = d->guide();
    connect(&guide, &GuideSourcesModel::saved, this,
            [this](const GuideSettings& saved) { m_values.guide = saved; });
    d->onSaveRequested([this, d] { run(saveGuide(d)); });
    openDialog(std::move(model));
}

QCoro::Task<> SettingsScreen::saveGuide(QPointer<GuideDialogModel> dialog) {
    const auto alive = aliveGuard();
    auto saving = dialog->guide().saveAndSync();
    const GuideSourcesModel::Outcome outcome = co_await std::move(saving);
    container().get<GuideEvents>().announceChanged();
    if (!alive || !dialog || !dialog->isOpen()) {
        co_return;
    }
    dialog->close();
    showMessage(outcome.message,
                outcome.success ? QStringLiteral("success") : QStringLiteral("info"), kMessageMs);
}

void SettingsScreen::openDeviceIdentityDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("Device Identity & Web Portal"));
    model->setIcon(QStringLiteral("public"));
    TvDialogModel* d = model.get();
    auto* info = new InfoRowsModel(d);
    const int portal = info->add(QStringLiteral("Web Portal"), st::kLoading);
    const int mac = info->add(QStringLiteral("Device MAC"), st::kLoading);
    const int pin = info->add(QStringLiteral("Device PIN / Key"), st::kLoading);
    const int sync = info->add(QStringLiteral("Remote Sync"), st::kLoading);
    d->setBodyView(qmlView(QStringLiteral("features/settings/InfoRowsBody.qml")));
    d->setBodyModel(info);
    d->setButtonsInRow(true);
    d->addButton(QStringLiteral("Copy MAC"), [this, info, mac] {
        copyToClipboard(info->value(mac));
        showMessage(st::kMacCopied, QStringLiteral("success"), kMessageMs);
    });
    d->addButton(
        QStringLiteral("Close"), [d] { d->close(); }, Style::Secondary, true);
    openDialog(std::move(model));
    run([](SettingsScreen* self, QPointer<InfoRowsModel> rows, int portalRow, int macRow,
           int pinRow, int syncRow) -> QCoro::Task<> {
        // The panel's last real answer, not whether it is thought to be there.
        auto readSync =
            self->container().get<StoreAccess>().db().getSetting(webpanel::kLastSyncKey);
        const std::optional<QString> synced = co_await std::move(readSync);
        if (!rows) {
            co_return;
        }
        bool isNumber = false;
        const qint64 secs = synced.value_or(QString()).toLongLong(&isNumber);
        if (isNumber && secs > 0) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(secs);
            rows->setValue(syncRow,
                           st::lastSyncText(formatDate(at.date()) + QStringLiteral(", ") +
                                            self->container().get<TimeFormat>().text(at.time())));
        } else {
            rows->setValue(syncRow, st::kNeverSynced);
        }
        auto readIdentity = self->container().get<DeviceIdentityService>().getIdentity();
        const PairingIdentity identity = co_await std::move(readIdentity);
        // The rows go with the dialog, and the dialog with the screen.
        if (!rows) {
            co_return;
        }
        rows->setValue(macRow, identity.mac);
        rows->setValue(pinRow, identity.pin);
        auto readPage = self->container().get<LumoraApiService>().playlistPageAddress();
        const QString page = co_await std::move(readPage);
        if (rows) {
            rows->setValue(portalRow, page);
        }
    }(this, info, portal, mac, pin, sync));
}

ParentalPinFlow SettingsScreen::parentalFlow() {
    return ParentalPinFlow(
        container().get<StoreAccess>().db(), this,
        [this](std::unique_ptr<TvDialogModel> dialog) { openDialog(std::move(dialog)); },
        [this](const QString& text) { showMessage(text, QStringLiteral("error"), kMessageMs); });
}

void SettingsScreen::openParentalDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("Parental Control & Security"));
    model->setIcon(QStringLiteral("lock"));
    TvDialogModel* d = model.get();
    const QPointer<TvDialogModel> dialog(d);
    // "Block 18+" is usable only with the lock on: after the lock moved the dialog shows itself
    // again with that switch enabled or disabled, the focus where it was.
    const auto applyLock = [this, dialog](bool on) {
        setParentalLock(on);
        m_parentalReopened = true;
        if (dialog) {
            dialog->close();
        }
        openParentalDialog();
    };
    d->addSwitchRow(QStringLiteral("Enable Parental Lock"),
                    QStringLiteral("Require PIN to open locked categories or adult content"),
                    m_values.parentalLock, [this, applyLock](bool on) {
                        // Turning the lock off is what the lock guards against: it takes the PIN.
                        if (on) {
                            applyLock(true);
                        } else {
                            parentalFlow().askCurrent(
                                QStringLiteral("Needed to turn the parental lock off"),
                                [applyLock] { applyLock(false); });
                        }
                    });
    // Without a callback the kit draws the switch disabled and ignores its keys.
    std::function<void(bool)> onBlock;
    if (m_values.parentalLock) {
        onBlock = [this, d](bool on) {
            setBlockAdult(on);
            d->setSwitchValue(1, on);
        };
    }
    d->addSwitchRow(QStringLiteral("Block 18+ / Adult Channels"),
                    QStringLiteral("Hide adult channels and XXX categories completely"),
                    m_values.blockAdult, onBlock);
    d->setMessage(QStringLiteral("Current Master PIN: ") +
                  masked(QString(ParentalPin::kLength, QLatin1Char('0'))));
    d->setButtonsInRow(true);
    // Changing or resetting the PIN takes the current one, or either would undo the lock.
    d->addButton(
        QStringLiteral("Change PIN"),
        [this] {
            parentalFlow().askCurrent(QStringLiteral("Needed to change the PIN"), [this] {
                parentalFlow().chooseNew(
                    [this](QString pin) { run(changeParentalPin(std::move(pin))); });
            });
        },
        Style::Secondary);
    d->addButton(
        QStringLiteral("Reset to ") + ParentalPin::defaultPin(),
        [this] {
            parentalFlow().askCurrent(QStringLiteral("Needed to reset the PIN to ") +
                                          ParentalPin::defaultPin(),
                                      [this] { run(resetParentalPin()); });
        },
        Style::Secondary);
    d->addButton(
        QStringLiteral("Done"), [d] { d->close(); }, Style::Primary, !m_parentalReopened);
    m_parentalReopened = false;
    openDialog(std::move(model));
}

void SettingsScreen::openClearDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("Clear History & Favorites"));
    model->setSubtitle(QStringLiteral("Choose specific data to clean or perform a full wipe"));
    model->setIcon(QStringLiteral("delete_sweep"));
    TvDialogModel* d = model.get();
    bool first = true;
    for (const st::ClearAction& action : st::clearActions()) {
        d->addClearActionTile(
            QStringLiteral("delete_outline"), action.title, action.subtitle,
            [this, d, action] {
                confirmClear(d, action.title, action.subtitle + st::kCannotBeUndone, action.kind);
            },
            first);
        first = false;
    }
    d->setButtonsInRow(true);
    d->addButton(
        QStringLiteral("Cancel"), [d] { d->close(); }, Style::Secondary);
    d->addButton(
        QStringLiteral("Clear All Data"),
        [this, d] {
            confirmClear(d, QStringLiteral("Clear All Data"), st::kClearAllQuestion,
                         QStringLiteral("all"));
        },
        Style::Destructive);
    openDialog(std::move(model));
}

void SettingsScreen::confirmClear(TvDialogModel* clearDialog, const QString& title,
                                  const QString& question, const QString& kind) {
    // The choices stay underneath: a cancelled question returns to them where it was asked.
    const QPointer<TvDialogModel> choices(clearDialog);
    openDialog(
        ConfirmDialog::create(title, question, QStringLiteral("Clear"), [this, choices, kind] {
            if (choices) {
                choices->close();
            }
            run(clearData(kind));
        }));
}

void SettingsScreen::openSpeedTestDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("Internet Speed Test"));
    model->setIcon(QStringLiteral("speed"));
    TvDialogModel* d = model.get();
    auto* test = new SpeedTestModel(container().get<StoreAccess>().db(), d);
    d->setBodyView(qmlView(QStringLiteral("features/settings/SpeedTestBody.qml")));
    d->setBodyModel(test);
    d->setButtonsInRow(true);
    const int start = d->addButton(
        test->buttonLabel(), [test] { test->start(); }, Style::Primary, true);
    d->addButton(
        QStringLiteral("Close"), [d] { d->close(); }, Style::Secondary);
    connect(test, &SpeedTestModel::changed, d, [d, test, start] {
        d->setRowTitle(start, test->buttonLabel());
        d->setButtonPressed(start, test->testing()
                                       ? std::function<void()>()
                                       : std::function<void()>([test] { test->start(); }));
    });
    // Closing the dialog stops a run in progress.
    connect(d, &TvDialogModel::closed, test, &SpeedTestModel::cancel);
    openDialog(std::move(model));
}

void SettingsScreen::openTrailersDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("Trailers"));
    model->setSubtitle(st::kTrailersAbout);
    model->setIcon(QStringLiteral("movie"));
    TvDialogModel* d = model.get();
    // Typed on the keyboard OK opens, or pasted; each change is stored at once, so Back loses
    // nothing.
    const int keyRow =
        d->addTextRow(QStringLiteral("TMDb API key"), QStringLiteral("Type it, or paste it below"),
                      m_values.tmdbApiKey, [this](const QString& text) { setTmdbApiKey(text); });
    d->setSecret(keyRow);
    d->setButtonsInRow(true);
    d->addButton(
        QStringLiteral("Paste Key"),
        [this] {
            if (auto* app = qGuiApp) {
                const QString pasted = app->clipboard()->text().trimmed();
                if (!pasted.isEmpty()) {
                    setTmdbApiKey(pasted);
                }
            }
        },
        Style::Secondary);
    d->addButton(
        QStringLiteral("Remove Key"), [this] { setTmdbApiKey(QString()); }, Style::Secondary);
    d->addButton(QStringLiteral("Done"), [d] { d->close(); });
    connect(this, &SettingsScreen::valuesChanged, d,
            [this, d, keyRow] { d->setOptionValue(keyRow, m_values.tmdbApiKey); });
    openDialog(std::move(model));
}

void SettingsScreen::openAboutDialog() {
    auto model = std::make_unique<TvDialogModel>(QStringLiteral("About Lumora"));
    model->setIcon(QStringLiteral("info"));
    // The engine's own version text is long; it reads whole.
    model->setCardWidth(800);
    TvDialogModel* d = model.get();
    auto* info = new InfoRowsModel(d);
    info->add(QStringLiteral("App Version"), st::kAppVersion);
    info->add(QStringLiteral("Video Engine"),
              st::engineVersion(m_engineVersions.engine, m_engineVersions.ffmpeg));
    QString decoding = st::decoderInUse(MpvEngineInfo::decoderInUse());
    decoding[0] = decoding[0].toUpper();
    info->add(QStringLiteral("Video Decoding"), decoding);
    const int playlists =
        info->add(QStringLiteral("Active Playlists"), QStringLiteral("1 configured"));
    const int items =
        info->add(QStringLiteral("Channels Indexed"), QStringLiteral("0 total items"));
    d->setBodyView(qmlView(QStringLiteral("features/settings/InfoRowsBody.qml")));
    d->setBodyModel(info);
    d->addButton(
        QStringLiteral("Close"), [d] { d->close(); }, Style::Primary, true);
    openDialog(std::move(model));
    run([](SettingsScreen* self, QPointer<InfoRowsModel> rows, int playlistRow,
           int itemRow) -> QCoro::Task<> {
        auto reading = self->container().get<StoreAccess>().db().getDatabaseStats();
        const QMap<QString, qint64> stats = co_await std::move(reading);
        if (!rows) {
            co_return;
        }
        rows->setValue(playlistRow, QString::number(stats.value(QStringLiteral("playlists"))) +
                                        QStringLiteral(" configured"));
        const qint64 total = stats.value(QStringLiteral("live")) +
                             stats.value(QStringLiteral("movies")) +
                             stats.value(QStringLiteral("series"));
        rows->setValue(itemRow, QString::number(total) + QStringLiteral(" total items"));
    }(this, info, playlists, items));
}
