#pragma once

#include "core/ui/TvDialogModel.h"

#include <functional>

// "Trailers": the TMDb API key (a secret row, typed on the keyboard OK opens or pasted), "Paste
// Key", "Remove Key" and "Done". Each change is handed on at once, so Back loses nothing.
class TrailersDialogModel : public TvDialogModel {
    Q_OBJECT

public:
    using SetKey = std::function<void(const QString& key)>;

    TrailersDialogModel(const QString& key, SetKey setKey, QObject* parent = nullptr);

    // The key now stored.
    void show(const QString& key);

private:
    int m_keyRow = -1;
};
