#pragma once

#include "core/ui/TvDialogModel.h"
#include "features/settings/GuideSourcesModel.h"

#include <functional>

// The guide dialog: the custom guide address (typed into its row or pasted from the clipboard;
// the panel above the rows shows it whole), the mode, the time shift and refresh rows, and Save &
// Sync. Works on a copy of the
// guide settings until saved; nothing can be changed or closed while a sync runs.
class GuideDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    GuideDialogModel(GuideSettings initial, DatabaseHelper& store, CustomEpgService& guide,
                     QObject* parent = nullptr);

    [[nodiscard]] GuideSourcesModel& guide() { return m_guide; }
    // What "Save & Sync EPG" does; the screen runs the save.
    void onSaveRequested(std::function<void()> save) { m_save = std::move(save); }

    Q_INVOKABLE void pasteFromClipboard();

private:
    void sync();

    GuideSourcesModel m_guide;
    std::function<void()> m_save;
    int m_urlRow = -1;
    int m_modeRow = -1;
    int m_shiftRow = -1;
    int m_refreshRow = -1;
    int m_saveRow = -1;
    int m_pasteRow = -1;
    int m_closeRow = -1;
};
