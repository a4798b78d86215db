/*
 * Passes a named channel's calls on to a plugin registry.
 */
#include "core/services/NativeMethodChannel.h"

#include "core/platform/PluginRegistry.h"

NativeMethodChannel::NativeMethodChannel(QString name, PluginRegistry* registry)
    : m_name(std::move(name)), m_registry(registry) {}

QCoro::Task<std::optional<QVariant>> NativeMethodChannel::invokeMethod(QString method,
                                                                       QVariantMap arguments) {
    // Looked up on each call, so a channel built before the registry exists starts working once
    // there is one.
    PluginRegistry* registry = m_registry ? m_registry : PluginRegistry::current();
    if (!registry) {
        co_return std::nullopt;
    }
    co_return registry->invoke(m_name, method, arguments);
}
