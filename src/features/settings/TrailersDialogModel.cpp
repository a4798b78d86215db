/*
 * Builds the dialog for the TMDb key, passing each change to the setKey callback and leaving the
 * row's text to be refreshed through show().
 */
#include "features/settings/TrailersDialogModel.h"

#include "features/settings/SettingsTexts.h"

#include <QClipboard>
#include <QGuiApplication>

TrailersDialogModel::TrailersDialogModel(const QString& key, SetKey setKey, QObject* parent)
    : TvDialogModel(QStringLiteral("Trailers"), parent) {
    setSubtitle(settingstexts::kTrailersAbout);
    setIcon(QStringLiteral("movie"));
    m_keyRow = addTextRow(QStringLiteral("TMDb API key"),
                          QStringLiteral("Type it, or paste it below"), key, setKey);
    setSecret(m_keyRow);
    setButtonsInRow(true);
    addButton(
        QStringLiteral("Paste Key"),
        [setKey] {
            if (auto* app = qGuiApp) {
                // Trimmed because copied text often brings spaces or a line break along.
                const QString pasted = app->clipboard()->text().trimmed();
                // An empty key means removal, as "Remove Key" sends it, so an empty clipboard must
                // not get through.
                if (!pasted.isEmpty()) {
                    setKey(pasted);
                }
            }
        },
        ButtonStyle::Secondary);
    addButton(
        QStringLiteral("Remove Key"), [setKey] { setKey(QString()); }, ButtonStyle::Secondary);
    addButton(QStringLiteral("Done"), [this] { close(); });
}

// Only updates the row and doesn't call setKey itself.
void TrailersDialogModel::show(const QString& key) {
    setOptionValue(m_keyRow, key);
}
