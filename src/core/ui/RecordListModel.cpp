/*
 * Keeps a flat list of records and serves each record's values to QML through numbered roles. The
 * role numbers follow from the key order: data() and roleNames() must use the same arithmetic, or
 * a delegate would read the wrong value. Every change to the rows is announced to the views by the
 * matching model signal, and countChanged follows when the number of rows has changed.
 */
#include "core/ui/RecordListModel.h"

RecordListModel::RecordListModel(QStringList keys, QObject* parent)
    : QAbstractListModel(parent), m_keys(std::move(keys)) {}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a row is asked for its children, and rows of a flat list have none.
    return parent.isValid() ? 0 : count();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Record& row = m_rows.at(index.row());
    if (role == logoAddressRole()) {
        return record::logoOf(row);
    }
    if (role == isFavoriteRole()) {
        return record::flagOf(row, QStringLiteral("is_favorite"));
    }
    // Undoes the numbering of roleNames(): with three keys the key roles are UserRole + 1 to + 3,
    // and + 4 and + 5 are the derived ones answered above.
    const int key = role - Qt::UserRole - 1;
    if (key < 0 || key >= m_keys.size()) {
        // DisplayRole lies below UserRole, so its key is negative and it yields the whole record.
        return role == Qt::DisplayRole ? QVariant(row) : QVariant();
    }
    return row.value(m_keys.at(key));
}

QHash<int, QByteArray> RecordListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_keys.size(); ++i) {
        names.insert(Qt::UserRole + 1 + i, m_keys.at(i).toUtf8());
    }
    names.insert(Qt::DisplayRole, QByteArrayLiteral("record"));
    names.insert(logoAddressRole(), QByteArrayLiteral("logoAddress"));
    names.insert(isFavoriteRole(), QByteArrayLiteral("isFavorite"));
    return names;
}

QVariantMap RecordListModel::get(int row) const {
    return row >= 0 && row < count() ? m_rows.at(row) : QVariantMap();
}

void RecordListModel::setRows(RecordList rows) {
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // A reset with as many rows as before still refreshes the views but leaves the count
    // unannounced.
    if (before != count()) {
        emit countChanged();
    }
}

void RecordListModel::append(const RecordList& rows) {
    // No rows would give an insert range whose end lies before its start, which Qt does not allow.
    if (rows.isEmpty()) {
        return;
    }
    // The range is inclusive: three rows added to five take positions 5 to 7.
    beginInsertRows({}, count(), count() + static_cast<int>(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
    emit countChanged();
}

void RecordListModel::updateRow(int row, const Record& record) {
    if (row < 0 || row >= count()) {
        return;
    }
    m_rows[row] = record;
    const QModelIndex i = index(row);
    // With no roles listed, views treat all roles of the row as changed.
    emit dataChanged(i, i);
}

void RecordListModel::removeRow(int row) {
    if (row < 0 || row >= count()) {
        return;
    }
    // Views must hear of the removal before the row leaves the list, so this comes ahead of
    // removeAt().
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void RecordListModel::clear() {
    setRows({});
}
