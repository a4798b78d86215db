#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Label and value pairs a dialog shows as a small table (device identity, about).
class InfoRowsModel : public QObject {
    Q_OBJECT
    // Each entry {label, value}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a dialog")

public:
    using QObject::QObject;

    [[nodiscard]] QVariantList rows() const { return m_rows; }
    [[nodiscard]] QString value(int row) const;
    // Returns the new row's index.
    int add(const QString& label, const QString& value);
    void setValue(int row, const QString& value);

signals:
    void rowsChanged();

private:
    QVariantList m_rows;
};
