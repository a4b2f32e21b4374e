#pragma once

#include <QAbstractTableModel>
#include <QStandardItemModel>
#include <QStringList>

#include <map>

namespace plugin::smart {

class PropertyListModel;

// Rows of signals, connections or bindings of one component, each row
// remembered by its id so that change notifications touch only that row.
class SmartComponentTableModel : public QStandardItemModel
{
    Q_OBJECT
public:
    SmartComponentTableModel();
    ~SmartComponentTableModel() override;

    // 0 for a row that holds no mapped item, a row outside the table included.
    Q_INVOKABLE uint getItemId(uint row) const;

    virtual void setComponentId(uint id) = 0;

protected:
    void clearRows();
    // Placed before the first row with a larger id; an id already shown keeps
    // its one row.
    void addRowInIdOrder(uint id, const QStringList& texts);
    void insertRowAt(uint id, int row, const QStringList& texts);
    void removeRowOf(uint id);
    // Columns from `firstColumn` on; an id without a row is ignored.
    void rewriteRow(uint id, const QStringList& texts, int firstColumn = 0);

    uint componentId = 0;
    QStandardItem* rootItem = nullptr;
    std::map<uint, QStandardItem*> firstColumnItems;
};

class SignalsTableModel : public SmartComponentTableModel
{
    Q_OBJECT
public:
    SignalsTableModel();
    Q_INVOKABLE void setComponentId(uint id) override;

private:
    QStringList rowTexts(uint signalId) const;
};

class SignalConnectionsTableModel : public SmartComponentTableModel
{
    Q_OBJECT
public:
    SignalConnectionsTableModel();
    Q_INVOKABLE void setComponentId(uint id) override;

private:
    void rebuild();
    QStringList rowTexts(uint connectionId) const;
};

class PropertyConnectionsTableModel : public SmartComponentTableModel
{
    Q_OBJECT
public:
    PropertyConnectionsTableModel();
    Q_INVOKABLE void setComponentId(uint componentId) override;

private:
    QStringList rowTexts(uint bindingId) const;
};

// The properties of a property list model as name, type and value columns.
class DynamicPropertyTableModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_PROPERTY(plugin::smart::PropertyListModel* sourceModel READ sourceModel WRITE setSourceModel NOTIFY
                   sourceModelChanaged)
public:
    explicit DynamicPropertyTableModel(QObject* parent = nullptr);

    PropertyListModel* sourceModel() const { return m_sourceModel; }
    // Null and the current source are ignored.
    void setSourceModel(PropertyListModel* model);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void sourceModelChanaged();

private:
    PropertyListModel* m_sourceModel = nullptr;
};

} // namespace plugin::smart
