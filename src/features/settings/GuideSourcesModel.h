#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

class CustomEpgService;
class DatabaseHelper;

// The guide settings as stored.
struct GuideSettings {
    QString mode;
    QString url;
    QString timeShift;
    QString autoRefresh;
    QString lastSync;
};

// The guide dialog's working copy of the guide settings, and Save & Sync: store everything, then
// download the custom guide when the mode uses one. Nothing changes while a sync runs.
class GuideSourcesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString url READ url NOTIFY changed)
    Q_PROPERTY(QString timeShift READ timeShift NOTIFY changed)
    Q_PROPERTY(QString autoRefresh READ autoRefresh NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString activeGuide READ activeGuide NOTIFY changed)
    // The URL field holds the keyboard while this is true.
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the settings screen")

public:
    // The result of a save: whether the guide synchronised, and what to tell the user.
    struct Outcome {
        bool success = false;
        QString message;
    };
    using Now = std::function<QTime()>;

    GuideSourcesModel(GuideSettings initial, DatabaseHelper& store, CustomEpgService& guide,
                      Now now = {}, QObject* parent = nullptr);

    [[nodiscard]] QString mode() const { return m_settings.mode; }
    [[nodiscard]] QString url() const { return m_settings.url; }
    [[nodiscard]] QString timeShift() const { return m_settings.timeShift; }
    [[nodiscard]] QString autoRefresh() const { return m_settings.autoRefresh; }
    [[nodiscard]] const GuideSettings& settings() const { return m_settings; }
    [[nodiscard]] bool syncing() const { return m_syncing; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QString progressText() const { return m_progressText; }
    [[nodiscard]] QString activeGuide() const;
    [[nodiscard]] bool editing() const { return m_editing; }

    void setMode(const QString& mode);
    // Every edit of the field; text typed while the default mode is on selects the custom URL.
    Q_INVOKABLE void setUrl(const QString& text);
    // The clipboard's text, trimmed, replaces the field unless it is empty.
    Q_INVOKABLE void pasteUrl(const QString& clipboardText);
    Q_INVOKABLE void clearUrl();
    void setTimeShift(const QString& shift);
    void setAutoRefresh(const QString& choice);
    void setEditing(bool editing);

    // Stores the five settings, syncs the custom guide when the mode asks for it, and answers
    // with the message to show. `onSaved` receives what was stored.
    QCoro::Task<Outcome> saveAndSync();

signals:
    void changed();
    void saved(const GuideSettings& settings);

private:
    void setProgress(const QString& text, double fraction);

    GuideSettings m_settings;
    DatabaseHelper& m_store;
    CustomEpgService& m_guide;
    Now m_now;
    bool m_syncing = false;
    bool m_editing = false;
    double m_progress = 0;
    QString m_progressText;
};
