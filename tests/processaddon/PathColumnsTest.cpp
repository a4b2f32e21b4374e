// The path table's column choice: the available tree's boxes, the shown
// list's order, and the table taking them only on "OK".
#include "plugins/process/model/PathColumnModels.h"
#include "plugins/process/model/PathTableModel.h"

#include "qmlgui/SignalAssistant.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

using plugin::process::AvailableColumnsModel;
using plugin::process::PathColumn;
using plugin::process::PathTableModel;
using plugin::process::ShownColumnsModel;

// Reads the list through data() with its default role, so the result is the display text in the
// list's current row order.
QStringList shownTexts(const ShownColumnsModel& shown)
{
    QStringList texts;
    for (int row = 0; row < shown.rowCount(); ++row)
        texts.append(shown.index(row).data().toString());
    return texts;
}

// Column 0, the operations' own column, is part of the result, so a list of three shown columns
// gives four texts here.
QStringList headerTexts(const PathTableModel& table)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts.append(table.headerData(column, Qt::Horizontal).toString());
    return texts;
}

// Box states of the category and its four kinds, in tree order.
std::vector<int> boxes(const AvailableColumnsModel& available)
{
    const QModelIndex category = available.index(0, 0);
    // The braces with one value make a vector of one element, the category's state, and not a
    // vector of that many zeros.
    std::vector<int> states{category.data(AvailableColumnsModel::CheckStateRole).toInt()};
    // Rows are counted under the category; a rowCount() without a parent would count the
    // categories.
    for (int row = 0; row < available.rowCount(category); ++row)
        states.push_back(available.index(row, 0, category).data(AvailableColumnsModel::CheckStateRole).toInt());
    return states;
}

class PathColumnsTest : public ::testing::Test
{
protected:
    // Declared before the references and testers that depend on it, so it is built first and
    // destroyed last.
    PathTableModel table;
    AvailableColumnsModel& available = *table.availableColumnsModel();
    ShownColumnsModel& shown = *table.shownColumnsModel();
    // Checks the model's index and signal rules on each change a test makes; in Fatal mode a
    // broken rule aborts the run instead of failing one expectation.
    QAbstractItemModelTester availableTester{&available, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester shownTester{&shown, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PathColumnsTest, DefaultsAndTheGeneralBox)
{
    EXPECT_EQ(headerTexts(table), (QStringList{"Operations", "Motion Type", "Zone", "Speed"}));
    const QModelIndex general = available.index(0, 0);
    EXPECT_EQ(general.data().toString(), "General");
    // 0 is Qt::Unchecked and 2 is Qt::Checked. With three of four kinds shown the category reads
    // 0, not Qt::PartiallyChecked (1).
    EXPECT_EQ(boxes(available), (std::vector<int>{0, 2, 2, 2, 0})) << "Tool is not shown";
    EXPECT_EQ(shownTexts(shown), (QStringList{"Motion Type", "Zone", "Speed"}));

    // Ticking the category adds only the missing "Tool", at the end; the three kinds already shown
    // keep their places and are not doubled.
    available.updateCheckState(general, Qt::Checked);
    EXPECT_EQ(shownTexts(shown), (QStringList{"Motion Type", "Zone", "Speed", "Tool"}));
    EXPECT_EQ(boxes(available), (std::vector<int>{2, 2, 2, 2, 2}));
    available.updateCheckState(general, Qt::Unchecked);
    EXPECT_TRUE(shownTexts(shown).isEmpty());

    // The list is empty here, so the two kinds ticked one by one are all it holds afterwards.
    available.updateCheckState(available.getIndexByColumnType(int(PathColumn::Type::Zone)), Qt::Checked);
    available.updateCheckState(available.getIndexByColumnType(int(PathColumn::Type::Tool)), Qt::Checked);
    EXPECT_EQ(shownTexts(shown), (QStringList{"Zone", "Tool"}));
    // Row 0 is "Zone". Removing it from the list must also clear its box in the tree, which leaves
    // the last kind, "Tool", at 2.
    shown.removeItem(0);
    EXPECT_EQ(boxes(available), (std::vector<int>{0, 0, 0, 0, 2}));
    shown.clear();
    shown.clear();  // empty: nothing announced
    EXPECT_EQ(boxes(available), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(PathColumnsTest, TheTableTakesTheOrderOnlyOnOk)
{
    // Row 2 goes to row 0 and the others slide down: Motion Type, Zone, Speed becomes Speed,
    // Motion Type, Zone.
    shown.move(2, 0);  // "Speed" dragged first
    shown.move(1, 1);  // onto itself: nothing
    EXPECT_EQ(shownTexts(shown), (QStringList{"Speed", "Motion Type", "Zone"}));
    EXPECT_EQ(headerTexts(table), (QStringList{"Operations", "Motion Type", "Zone", "Speed"}))
        << "closed without OK: the table keeps its columns";
    // Created after the moves, so it counts only the reset that updateHeader() causes.
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    table.updateHeader();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(headerTexts(table), (QStringList{"Operations", "Speed", "Motion Type", "Zone"}));
    // headerList() leaves out the fixed "Operations" column that headerData() reports first.
    EXPECT_EQ(table.headerList(), (QStringList{"Speed", "Motion Type", "Zone"}));
}

TEST_F(PathColumnsTest, ThePaneTitleIsSetOnceByEachModel)
{
    vtl::gui::SignalAssistant assistant;
    plugin::process::CustomizePEColumnsModel model;
    // The spy has to exist before the panes open, or the title would be missed.
    QSignalSpy titles(vtl::gui::SignalAssistant::Get(), &vtl::gui::SignalAssistant::setActionDialogTitle);
    emit vtl::gui::SignalAssistant::Get()->paneOpened({});
    emit vtl::gui::SignalAssistant::Get()->paneOpened({});
    // Two openings give one title, so the model answers the first only. ASSERT, because front()
    // below needs an entry.
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.front().at(0).toString(), "Customize Columns");
}

} // namespace
