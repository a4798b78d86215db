/*
 * Connects a dialog's rows and buttons to a guide model that holds the edited settings. Row edits
 * and pasted text go into the model, and its changed signal runs sync(), which writes the model's
 * values back to the rows. While the model reports a sync in progress, the buttons lose their
 * actions and the dialog cannot be dismissed. The save itself is supplied from outside through
 * onSaveRequested().
 */
#include "features/settings/GuideDialogModel.h"

#include "core/ui/QmlView.h"
#include "features/settings/SettingsTexts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace st = settingstexts;

GuideDialogModel::GuideDialogModel(GuideSettings initial, DatabaseHelper& store,
                                   CustomEpgService& guide, QObject* parent)
    : TvDialogModel(QStringLiteral("EPG Sources & Guide Sync"), parent),
      m_guide(std::move(initial), store, guide) {
    setIcon(QStringLiteral("calendar_month"));
    setBodyView(qmlView(QStringLiteral("features/settings/GuideStatusBody.qml")));
    setBodyModel(&m_guide);
    // Typed text is trimmed before it reaches the model, so spaces around an address are dropped.
    m_urlRow =
        addTextRow(QStringLiteral("Guide URL"), QStringLiteral("Type it, or paste it below"),
                   m_guide.url(), [this](const QString& text) { m_guide.setUrl(text.trimmed()); });
    m_modeRow = addOptionRow(
        QStringLiteral("EPG Source Mode"), QStringLiteral("Choose electronic program guide source"),
        m_guide.mode(), st::kGuideModes, [this](const QString& v) { m_guide.setMode(v); });
    m_shiftRow = addOptionRow(QStringLiteral("EPG Time Shift"),
                              QStringLiteral("Adjust timezone offset for channel schedules"),
                              m_guide.timeShift(), st::kGuideOffsets,
                              [this](const QString& v) { m_guide.setTimeShift(v); });
    m_refreshRow =
        addOptionRow(QStringLiteral("Auto-Refresh Schedule"),
                     QStringLiteral("Background EPG reload frequency"), m_guide.autoRefresh(),
                     st::kGuideRefresh, [this](const QString& v) { m_guide.setAutoRefresh(v); });
    setButtonsInRow(true);
    m_pasteRow = addButton(
        QStringLiteral("Paste URL"), [this] { pasteFromClipboard(); }, ButtonStyle::Secondary);
    // Created without an action; the sync() call at the end of the constructor gives it one.
    m_saveRow = addButton(QStringLiteral("Save & Sync EPG"), {}, ButtonStyle::Primary, true);
    m_closeRow = addButton(
        QStringLiteral("Close"), [this] { close(); }, ButtonStyle::Secondary);
    connect(&m_guide, &GuideSourcesModel::changed, this, &GuideDialogModel::sync);
    // The signal only reports later changes, so the first state has to be applied by hand. All row
    // numbers must be set by this point because sync() uses them.
    sync();
}

// Safe to repeat, as it rebuilds the whole state from the model: titles, values and button actions
// are set anew on each call, in both the busy and the idle case.
void GuideDialogModel::sync() {
    const bool busy = m_guide.syncing();
    setOptionValue(m_urlRow, m_guide.url());
    setOptionValue(m_modeRow, m_guide.mode());
    setOptionValue(m_shiftRow, m_guide.timeShift());
    setOptionValue(m_refreshRow, m_guide.autoRefresh());
    setRowTitle(m_saveRow, busy ? QStringLiteral("Syncing...") : QStringLiteral("Save & Sync EPG"));
    using Action = std::function<void()>;
    // An empty action makes the button do nothing while busy, which keeps a second save from
    // starting. When idle, m_save is looked up at the press, so it may be set after construction;
    // until then a press has no effect.
    setButtonPressed(m_saveRow, busy ? Action() : Action([this] {
                         if (m_save) {
                             m_save();
                         }
                     }));
    setButtonPressed(m_closeRow, busy ? Action() : Action([this] { close(); }));
    setButtonPressed(m_pasteRow, busy ? Action() : Action([this] { pasteFromClipboard(); }));
    // Goes with the Close button losing its action above; together they keep the dialog open until
    // the sync has ended.
    setDismissible(!busy);
}

void GuideDialogModel::pasteFromClipboard() {
    // Without a GUI application there is no clipboard, and the address stays as it was.
    if (auto* app = qGuiApp) {
        m_guide.pasteUrl(app->clipboard()->text());
    }
}
