#pragma once

#include "core/player/MpvEngineInfo.h"
#include "core/ui/TvDialogModel.h"

#include <qcoro/qcorotask.h>

class DatabaseHelper;
class InfoRowsModel;

// "About Lumora": the app's and the video engine's versions, how video is decoded, and how many
// playlists and catalogue items the store holds (counted by load()).
class AboutDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    explicit AboutDialogModel(const MpvEngineInfo::Versions& versions, QObject* parent = nullptr);

    // Counts the playlists and items; stops once the dialog is gone.
    QCoro::Task<> load(DatabaseHelper& store);

private:
    InfoRowsModel* m_info = nullptr;
    int m_playlistRow = -1;
    int m_itemRow = -1;
};
