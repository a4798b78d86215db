#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points LUMORA_DATA_DIR at a fresh folder for the life of the object, so no test ever touches the
// user's data and each test starts from an empty store.
class TempDataDir {
public:
    TempDataDir() : m_previous(qgetenv("LUMORA_DATA_DIR")) {
        qputenv("LUMORA_DATA_DIR", m_dir.path().toUtf8());
    }
    ~TempDataDir() {
        if (m_previous.isEmpty()) {
            qunsetenv("LUMORA_DATA_DIR");
        } else {
            qputenv("LUMORA_DATA_DIR", m_previous);
        }
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
