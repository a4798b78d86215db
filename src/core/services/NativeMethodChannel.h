#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

class PluginRegistry;

// A named channel to a native service the host program offers. The host side lives outside the
// application library: a call on a channel nobody answers, or whose handler fails, answers
// nothing, and the caller decides what that means.
class NativeMethodChannel {
public:
    explicit NativeMethodChannel(QString name, PluginRegistry* registry = nullptr);

    [[nodiscard]] const QString& name() const { return m_name; }

    // The host's answer, or nothing.
    QCoro::Task<std::optional<QVariant>> invokeMethod(QString method, QVariantMap arguments = {});

private:
    QString m_name;
    // Null: the registry of the running process (none in tests that never start the app).
    PluginRegistry* m_registry;
};
