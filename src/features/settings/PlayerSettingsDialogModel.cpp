/*
 * Builds a dialog with option rows for mode, engine, decoder and aspect ratio, and keeps them in
 * step with the values handed in. The constructor stores the number each row gets, and show()
 * later writes new values through those numbers. Engine and decoder titles first pass through
 * shownEngine() and shownDecoder(), so an unfamiliar stored title still ends up as a known text.
 */
#include "features/settings/PlayerSettingsDialogModel.h"

#include "features/settings/SettingsTexts.h"

namespace st = settingstexts;

PlayerSettingsDialogModel::PlayerSettingsDialogModel(const Shown& shown,
                                                     const MpvEngineInfo::Versions& versions,
                                                     Choices choices, QObject* parent)
    : TvDialogModel(QStringLiteral("Player Settings"), parent) {
    setIcon(QStringLiteral("settings"));
    // Wide enough that each row's line about this machine reads whole.
    setCardWidth(960);
    m_modeRow =
        addOptionRow(QStringLiteral("Playback Mode (Speed vs Quality)"), st::kPlaybackModeSubtitle,
                     shown.fastMode ? st::kFastMode : st::kQualityMode,
                     {st::kFastMode, st::kQualityMode}, std::move(choices.mode), true);
    m_engineRow =
        addOptionRow(QStringLiteral("Default Video Player"),
                     st::engineLine(versions.engine, versions.ffmpeg), shownEngine(shown.engine),
                     {st::kBuiltInEngine, st::kExternalEngine}, std::move(choices.engine));
    // The subtitle is read once, while the dialog is built; show() passes on the row's value only,
    // so this line stays as it was on opening.
    m_decoderRow =
        addOptionRow(QStringLiteral("Video Decoder Engine"),
                     QStringLiteral("In use: ") + st::decoderInUse(MpvEngineInfo::decoderInUse()),
                     shownDecoder(shown.decoder), st::kDecoders, std::move(choices.decoder));
    m_aspectRow =
        addOptionRow(QStringLiteral("Default Aspect Ratio"),
                     QStringLiteral("Preferred display mode for streams"), shown.aspectRatio,
                     st::kAspectRatios, std::move(choices.aspectRatio));
    addButton(QStringLiteral("Save & Close"), [this] { close(); });
}

void PlayerSettingsDialogModel::show(const Shown& shown) {
    setOptionValue(m_modeRow, shown.fastMode ? st::kFastMode : st::kQualityMode);
    setOptionValue(m_engineRow, shownEngine(shown.engine));
    setOptionValue(m_decoderRow, shownDecoder(shown.decoder));
    setOptionValue(m_aspectRow, shown.aspectRatio);
}

// Only "External" in this exact case counts: an empty title, or "external" in small letters, gives
// the built-in engine.
QString PlayerSettingsDialogModel::shownEngine(const QString& title) {
    return title.contains(QLatin1String("External")) ? st::kExternalEngine : st::kBuiltInEngine;
}

// Case is ignored here, and an empty title gives the first entry of kDecoders, so that list's
// order matters.
QString PlayerSettingsDialogModel::shownDecoder(const QString& title) {
    // The player decodes in software exactly for such titles; anything else tries hardware.
    return title.contains(QLatin1String("software"), Qt::CaseInsensitive) ? st::kSoftwareDecoder
                                                                          : st::kDecoders.first();
}
