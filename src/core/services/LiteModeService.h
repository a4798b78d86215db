#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class DatabaseHelper;
class StreamBufferService;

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
// choices (`choices`) to match. One per app, held by the container.
class LiteModeService {
public:
    explicit LiteModeService(StreamBufferService& choices) : m_choices(&choices) {}

    // Engine title written when lite mode is turned off.
    static inline const QString liteQualityEngineTitle =
        QStringLiteral("\u2728 Quality Mode (MPV Universal)");

    [[nodiscard]] LiteModeNotifier& isLiteModeNotifier() { return m_notifier; }
    [[nodiscard]] bool isLiteMode() const { return m_notifier.value(); }

    // Reads the stored switch and keeps `store` for the writes of setLiteMode; until then the
    // switch lives in memory only. Runs after StreamBufferService::loadSavedSettings: a stored
    // buffering profile and an external player choice are kept, not replaced by the mode's.
    QCoro::Task<void> initialize(DatabaseHelper& store);
    QCoro::Task<void> setLiteMode(bool on);
    QCoro::Task<void> toggleLiteMode();

    // The image memory each mode allows.
    [[nodiscard]] static ImageMemoryLimits imageLimits(bool lite);
    // Who applies those limits when the mode changes: the image cache belongs to the UI layer,
    // so the composition root connects it here.
    void setImageLimitsHandler(std::function<void(const ImageMemoryLimits&)> handler) {
        m_imageLimitsHandler = std::move(handler);
    }

private:
    // Which of the other playback choices a change of mode rewrites.
    struct Rewrites {
        bool profile = true;
        bool engine = true;
    };
    void applySideEffects(bool on, Rewrites rewrites);

    StreamBufferService* m_choices;
    LiteModeNotifier m_notifier;
    DatabaseHelper* m_store = nullptr;
    std::function<void(const ImageMemoryLimits&)> m_imageLimitsHandler;
};
