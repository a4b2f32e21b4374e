// The table component's model and the tab data pair.
#include "qmlgui/model/TTableModel.h"
#include "qmlgui/model/TabDataModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using vtl::gui::TTableModel;
using ItemType = TTableModel::ItemType;

// Adds a row with an id cell and a text cell, recorded under the id.
QStandardItem* addRow(TTableModel& table, uint id, bool record = true)
{
    QList<QStandardItem*> row;
    QStandardItem* first = TTableModel::createItem(row, QString("row %1").arg(id), ItemType::Display);
    first->setData(id, TTableModel::IDRole);
    TTableModel::createItem(row, QString("value %1").arg(id), ItemType::TextInput);
    table.addRow(row);
    if (record)
        table.addFirstColumnItem(id, first);
    return first;
}

TEST(TTableModel, RoleNamesAndCells)
{
    TTableModel table;
    EXPECT_EQ(table.roleNames(), (QHash<int, QByteArray>{
                                     {0, "display"}, {256, "id"}, {257, "type"}, {258, "checked"}, {259, "list"}}));
    QList<QStandardItem*> row;
    QStandardItem* box = TTableModel::createItem(row, "x", ItemType::CheckBox);
    EXPECT_EQ(row.size(), 1);
    EXPECT_EQ(box->data(TTableModel::TypeRole).toInt(), 3);
    EXPECT_EQ(box->text(), "x");
    qDeleteAll(row);
}

TEST(TTableModel, RowsAreRemovedByIdWherePreviousRemovalsLeftThem)
{
    TTableModel table;
    for (uint id : {10u, 20u, 30u})
        addRow(table, id);
    table.removeItem(20);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.getId(1), 30u);
    EXPECT_EQ(table.getItemName(1, 1), "value 30");
    table.removeItem(10);
    table.removeItem(30);
    EXPECT_EQ(table.rowCount(), 0);
    // Ids never recorded or already gone, and cells outside the table.
    table.removeItem(30);
    table.removeItem(77);
    EXPECT_EQ(table.getId(5), 0u);
    EXPECT_EQ(table.getItemName(0, 0), "");
}

TEST(TTableModel, TheFirstRecordOfAnIdStays)
{
    TTableModel table;
    QStandardItem* a = addRow(table, 5);
    QStandardItem* b = addRow(table, 6, false);
    table.addFirstColumnItem(5, b);
    table.removeItem(5);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.getId(0), 6u) << "the row of the first record went";
    (void)a;

    table.clearData();
    EXPECT_EQ(table.rowCount(), 0);
    addRow(table, 5);
    table.removeItem(5);
    EXPECT_EQ(table.rowCount(), 0) << "a former id is recorded again after clearData";
}

TEST(TabDataModel, NotifiesOnlyChanges)
{
    vtl::gui::TabDataModel tab("k", "Key");
    QSignalSpy changed(&tab, &vtl::gui::TabDataModel::dataChanged);
    tab.setProperty("key", "k");
    EXPECT_EQ(changed.count(), 0);
    tab.setProperty("key", "other");
    tab.setProperty("display", "Other");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(tab.property("display").toString(), "Other");
}

} // namespace
