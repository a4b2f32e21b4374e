#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace vtl::gui {

// The extra entries that extensions add to the machining operations'
// context menu, in the order they were added. An entry's index is its
// identity for the whole run: entries are never removed.
class OperationMenuModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Creates the instance and publishes it as "operationMenuModel".
    static void Init();
    // Null before Init.
    static OperationMenuModel* Get();

    OperationMenuModel();
    ~OperationMenuModel() override;

    // The new entry's index: the number of entries before the call.
    unsigned int addMenuItem(const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    static OperationMenuModel* Instance;
    QStringList items;
};

} // namespace vtl::gui
