#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The native services ("plug-ins") the host offers the application library. The host registers
// them before it runs the library's entry point; the library reaches them by name. A plug-in
// answers method calls on its channel; a method it does not know answers nothing.
//
// Header-only on purpose: the host links no application code.
class PluginRegistry {
public:
    using Handler =
        std::function<std::optional<QVariant>(const QString& method, const QVariantMap& arguments)>;

    // Registers a plug-in under `name`; `channel` (may be empty) is the method channel it answers.
    void registerPlugin(const QString& name, const QString& channel = {}, Handler handler = {}) {
        m_plugins.append({name, channel, std::move(handler)});
    }

    // Names in registration order.
    [[nodiscard]] QStringList names() const {
        QStringList out;
        for (const Plugin& p : m_plugins) {
            out << p.name;
        }
        return out;
    }

    [[nodiscard]] bool has(const QString& name) const { return names().contains(name); }

    // Calls `method` on `channel`. No handler, or a handler that throws, answers nothing.
    [[nodiscard]] std::optional<QVariant> invoke(const QString& channel, const QString& method,
                                                 const QVariantMap& arguments = {}) const {
        for (const Plugin& p : m_plugins) {
            if (p.channel == channel && p.handler) {
                try {
                    if (auto answer = p.handler(method, arguments)) {
                        return answer;
                    }
                } catch (...) {
                    return std::nullopt;
                }
            }
        }
        return std::nullopt;
    }

    // The registry of the running process, set by the library's entry point (null in tests that
    // never start the app: every call then answers nothing).
    static PluginRegistry*& current() {
        static PluginRegistry* registry = nullptr;
        return registry;
    }

private:
    struct Plugin {
        QString name;
        QString channel;
        Handler handler;
    };
    QList<Plugin> m_plugins;
};

// Well-known names shared by the host and the library.
namespace Plugins {
inline const QString kDeviceInfoChannel = QStringLiteral("com.iptv.app/device_info");
inline const QString kKeepAwakeChannel = QStringLiteral("lumora/keep_awake");
} // namespace Plugins
