#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// Settings read together: each stored value by its key, absent keys and null values left out.
// Reading one gives the caller's default where nothing was stored.
class StoredSettings {
public:
    StoredSettings() = default;
    explicit StoredSettings(QMap<QString, QString> values) : m_values(std::move(values)) {}

    // How a stored flag reads: "1" or "true" in any case is on, anything else off.
    [[nodiscard]] static bool isTrue(const QString& value);

    [[nodiscard]] std::optional<QString> value(const QString& key) const;
    [[nodiscard]] QString text(const QString& key, const QString& fallback) const;
    [[nodiscard]] bool flag(const QString& key, bool fallback) const;
    [[nodiscard]] const QMap<QString, QString>& map() const { return m_values; }

private:
    QMap<QString, QString> m_values;
};
