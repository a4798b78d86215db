#pragma once

#include "core/utils/Record.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A list of records for QML: one row per record, one role per key. Roles are fixed when the model
// is made (the keys a view reads), so views can bind `model.name` or `name` in a delegate. Two
// more roles are read by the record rules, so no view re-derives them: `logoAddress`
// (record::logoOf) and `isFavorite` (record::flagOf of is_favorite).
// Views of more than a few dozen rows use this rather than a JavaScript array.
class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Screens own their models")

public:
    explicit RecordListModel(QStringList keys, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const RecordList& rows() const { return m_rows; }
    // The whole record at `row` (an empty map outside the list).
    [[nodiscard]] Q_INVOKABLE QVariantMap get(int row) const;

    void setRows(RecordList rows);
    void append(const RecordList& rows);
    // Replaces one row in place (e.g. a favourite toggled) without resetting the view.
    void updateRow(int row, const Record& record);
    // Takes one row out, the rows around it staying where they are in the view.
    void removeRow(int row);
    void clear();

signals:
    void countChanged();

private:
    // The two derived roles come after the key roles.
    [[nodiscard]] int logoAddressRole() const { return Qt::UserRole + 1 + int(m_keys.size()); }
    [[nodiscard]] int isFavoriteRole() const { return logoAddressRole() + 1; }

    QStringList m_keys;
    RecordList m_rows;
};
