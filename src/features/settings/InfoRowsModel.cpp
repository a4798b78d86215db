/*
 * Keeps label and value rows as variant maps for QML, and signals only when a row is added or a
 * value really differs.
 */
#include "features/settings/InfoRowsModel.h"

#include <QVariantMap>

// A row out of range gives an empty string, since QList::value() then returns a default variant.
QString InfoRowsModel::value(int row) const {
    return m_rows.value(row).toMap().value(QStringLiteral("value")).toString();
}

int InfoRowsModel::add(const QString& label, const QString& value) {
    m_rows.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    emit rowsChanged();
    return static_cast<int>(m_rows.size()) - 1;
}

void InfoRowsModel::setValue(int row, const QString& value) {
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    QVariantMap entry = m_rows[row].toMap();
    if (entry.value(QStringLiteral("value")).toString() == value) {
        return;
    }
    entry.insert(QStringLiteral("value"), value);
    m_rows[row] = entry;
    emit rowsChanged();
}
