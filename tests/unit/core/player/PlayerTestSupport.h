#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/player/MpvPlayerAdapter.h"
#include "core/player/PlayerEngine.h"
#include "core/player/PlayerError.h"

#include "support/AwaitTask.h"
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace playertest {

// The process-wide store must never be the user's: unless a test already chose a data folder,
// point it at one that lives as long as the test process.
inline void useTemporaryStore() {
    static QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("LUMORA_DATA_DIR")) {
        qputenv("LUMORA_DATA_DIR", dir.path().toUtf8());
    }
}

// The engine without picture or sound, so players run in a plain event loop.
inline void useNullOutputs() {
    useTemporaryStore();
    PlayerEngine::ensureInitialized({QStringLiteral("null"), QStringLiteral("null")});
}

// Spins the event loop until `done` holds or `timeoutMs` passes.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    return QTest::qWaitFor(done, timeoutMs);
}

// Waits for the future; nothing when it succeeded, else the error text.
inline std::optional<QString> outcome(QFuture<void> future, int timeoutMs = 15000) {
    if (!waitUntil([&] { return future.isFinished(); }, timeoutMs)) {
        return QStringLiteral("<timed out>");
    }
    try {
        future.waitForFinished();
    } catch (const PlayerError& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("<unexpected error type>");
    }
    return std::nullopt;
}

inline double numberOf(const MpvPlayerAdapter& player, const char* name) {
    return player.engineProperty(name).value_or(QStringLiteral("nan")).toDouble();
}

inline void storeSetting(const QString& key, const QString& value) {
    testsupport::awaitTask(DatabaseHelper::instance().setSetting(key, value));
}

// The subtitle preference as the app hands it to a player: read from the store at each open.
inline PlayerSettings::SubtitlePreference storedSubtitle() {
    return [] { return DatabaseHelper::instance().getSetting(QStringLiteral("default_subtitle")); };
}

// The subtitle preference back at its default.
inline void clearSettings() {
    storeSetting(QStringLiteral("default_subtitle"), QStringLiteral("English"));
}

// Collects the player's log lines so a test can tell what the engine refused.
class LogCapture {
public:
    LogCapture() {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    [[nodiscard]] QStringList lines() const { return m_lines; }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (s_lines) {
            s_lines->append(text);
        }
    }
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace playertest
