#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class DatabaseHelper;

// The observable lite-mode switch screens listen to.
class LiteModeNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value NOTIFY valueChanged)
public:
    [[nodiscard]] bool value() const { return m_value; }
    void setValue(bool value);

signals:
    void valueChanged(bool value);

private:
    bool m_value = true;
};

// How many decoded images, and how many bytes of them, the app keeps in memory.
struct ImageMemoryLimits {
    int count = 0;
    qint64 bytes = 0;
};

// One switch that trades picture quality for speed and memory and rewrites the other playback
// choices to match.
class LiteModeService {
public:
    LiteModeService() = delete;

    // Engine title written when lite mode is turned off.
    static inline const QString liteQualityEngineTitle =
        QStringLiteral("\u2728 Quality Mode (MPV Universal)");

    [[nodiscard]] static LiteModeNotifier& isLiteModeNotifier();
    [[nodiscard]] static bool isLiteMode();

    // Reads the stored switch and keeps `store` for the writes of setLiteMode; until then the
    // switch lives in memory only. Runs after StreamBufferService::loadSavedSettings: a stored
    // buffering profile and an external player choice are kept, not replaced by the mode's.
    static QCoro::Task<void> initialize(DatabaseHelper& store);
    static QCoro::Task<void> setLiteMode(bool on);
    static QCoro::Task<void> toggleLiteMode();

    // The image memory each mode allows.
    [[nodiscard]] static ImageMemoryLimits imageLimits(bool lite);
    // Who applies those limits when the mode changes: the image cache belongs to the UI layer,
    // so the composition root connects it here.
    static void setImageLimitsHandler(std::function<void(const ImageMemoryLimits&)> handler);

private:
    // Which of the other playback choices a change of mode rewrites.
    struct Rewrites {
        bool profile = true;
        bool engine = true;
    };
    static void _applyLiteModeSideEffects(bool on, Rewrites rewrites);
};
