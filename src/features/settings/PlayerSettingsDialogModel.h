#pragma once

#include "core/player/MpvEngineInfo.h"
#include "core/ui/TvDialogModel.h"

#include <functional>

// "Player Settings": playback mode, engine, decoder and aspect ratio. Each row's choice is handed
// on at once; the rows then show what is in effect (show()).
class PlayerSettingsDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    // What the rows show: the stored titles, read as the rows name them.
    struct Shown {
        bool fastMode = false;
        QString engine;
        QString decoder;
        QString aspectRatio;
    };
    using Choose = std::function<void(const QString&)>;
    struct Choices {
        Choose mode;
        Choose engine;
        Choose decoder;
        Choose aspectRatio;
    };

    PlayerSettingsDialogModel(const Shown& shown, const MpvEngineInfo::Versions& versions,
                              Choices choices, QObject* parent = nullptr);

    void show(const Shown& shown);

    // What the rows show for a stored engine or decoder title (older stores hold titles of other
    // platforms): the built-in engine or the external player; hardware or software.
    [[nodiscard]] static QString shownEngine(const QString& title);
    [[nodiscard]] static QString shownDecoder(const QString& title);

private:
    int m_modeRow = -1;
    int m_engineRow = -1;
    int m_decoderRow = -1;
    int m_aspectRow = -1;
};
