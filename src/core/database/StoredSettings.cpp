#include "core/database/StoredSettings.h"

bool StoredSettings::isTrue(const QString& value) {
    return value == QLatin1String("1") ||
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> StoredSettings::value(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend()) {
        return std::nullopt;
    }
    return *found;
}

QString StoredSettings::text(const QString& key, const QString& fallback) const {
    return m_values.value(key, fallback);
}

bool StoredSettings::flag(const QString& key, bool fallback) const {
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? fallback : isTrue(*found);
}
