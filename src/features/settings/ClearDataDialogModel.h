#pragma once

#include "core/ui/TvDialogModel.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class DatabaseHelper;

// "Clear History & Favorites": one tile per kind of data, and "Clear All Data". Each asks before
// anything is cleared.
class ClearDataDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    using OpenDialog = std::function<void(std::unique_ptr<TvDialogModel>)>;
    using Clear = std::function<void(const QString& kind)>;

    // `openOver` shows the question over this dialog; `clear` gets the kind once the user said
    // yes ("continue", "favorites", "movies", "series", "live" or "all"), this dialog closed.
    ClearDataDialogModel(OpenDialog openOver, Clear clear, QObject* parent = nullptr);

    // Clears what `kind` names (anything else clears all data) and answers what to tell the
    // user. Storage errors reach the caller.
    [[nodiscard]] static QCoro::Task<QString> clear(DatabaseHelper& store, QString kind);

private:
    void confirm(const QString& title, const QString& question, const QString& kind);

    OpenDialog m_openOver;
    Clear m_clear;
};
