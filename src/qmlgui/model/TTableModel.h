#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStandardItemModel>
#include <QString>

#include <map>

namespace vtl::gui {

// A flat table whose cells say how the table component shows them (text, a
// text field, a list box, a check box or a colour picker); rows added with an
// id can be removed by that id later.
class TTableModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum DataRole {
        IDRole = 256,
        TypeRole = 257,
        CheckedRole = 258,
        ListRole = 259,
    };
    Q_ENUM(DataRole)

    enum class ItemType {
        Display = 0,
        TextInput = 1,
        ListBox = 2,
        CheckBox = 3,
        ColorPicker = 4,
    };
    Q_ENUM(ItemType)

    explicit TTableModel(QObject* parent = nullptr);

    // 0 for a row outside the table.
    Q_INVOKABLE uint getId(uint row);
    // Empty for a cell outside the table.
    Q_INVOKABLE QString getItemName(uint row, uint column);

    static QStandardItem* createItem(QList<QStandardItem*>& row, const QString& text, ItemType type);
    void addRow(const QList<QStandardItem*>& items);
    // The first record of an id stays.
    void addFirstColumnItem(uint id, QStandardItem* item);
    // Nothing for an id never recorded.
    void removeItem(uint id);
    void clearData();
    QHash<int, QByteArray> roleNames() const override;

private:
    QStandardItem* root;
    QHash<int, QByteArray> names;
    std::map<uint32_t, QStandardItem*> firstColumnItems;
};

} // namespace vtl::gui
