#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vtl::gui {

// Column titles as a table of one row, for a table header's cells.
class TTableTitleModel : public QAbstractTableModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList stringList READ stringList WRITE setStringList NOTIFY stringListChanged)

public:
    using QAbstractTableModel::QAbstractTableModel;

    QStringList stringList() const { return m_stringList; }
    // Views learn of every new list through a reset, so none reads past a shorter one.
    void setStringList(const QStringList& list);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void stringListChanged();

private:
    QStringList m_stringList;
};

} // namespace vtl::gui
