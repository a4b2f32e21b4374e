// The entries that extensions add to the operation menu, in the real main
// window: "More ..." stays disabled until there is one, then lists them in
// the order they came, and a pick reports the entry's index with the
// operation it was picked for.
#include <gtest/gtest.h>

#include "support/MainWindowDriver.h"

#include "InstructionWindowFixture.h"

#include "broker/SignalBrokerPrivate.h"
#include "qmlgui/model/OperationMenuModel.h"
#include "station/Manager.h"

#include <QCursor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace operation_menu_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::FindShown;
using korvelle::test::FindShownNow;
using taskdatawindow::Ids;

class OperationMenuWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = taskdatawindow::OpenWithStation("Menus.msln", [](vtl::task::Task*, vtl::task::Path*) {}, opened);
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(korvelle::test::ShowActivity(QStringLiteral("TaskData")));
        ASSERT_NE(FindShown(QStringLiteral("Operation_1")), nullptr);
    }
    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }
    static inline QQuickWindow* window = nullptr;
    static inline bool opened = false;
};

// Operation_1's context menu, opened; its "More ..." entry, or null.
QQuickItem* openMore()
{
    QQuickItem* row = FindShown(QStringLiteral("Operation_1"));
    if (!row)
        return nullptr;
    // A menu opens at the pointer, and a user's pointer is where they
    // clicked: left elsewhere, the menu and its submenu open far from the row.
    QCursor::setPos(row->mapToGlobal(row->boundingRect().center()).toPoint());
    if (!ClickItem(row, Qt::RightButton))
        return nullptr;
    return FindShown(QStringLiteral("More ..."));
}

} // namespace

TEST_F(OperationMenuWindowTest, MoreListsTheAddedEntriesAndReportsThePickWithTheOperation)
{
    auto* entries = vtl::gui::OperationMenuModel::Get();
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->parent(), nullptr) << "the menu's entries live for the whole process";
    // Entries stay for the whole run: only a first run sees the menu without any.
    if (entries->rowCount() == 0) {
        QQuickItem* more = openMore();
        ASSERT_NE(more, nullptr);
        EXPECT_FALSE(more->isEnabled()) << "nothing to offer yet";
        QTest::keyClick(more->window(), Qt::Key_Escape);
        QTest::qWait(200);
    }
    const unsigned first = entries->addMenuItem(QStringLiteral("Inspect Seam"));
    const unsigned second = entries->addMenuItem(QStringLiteral("Measure Gap"));
    EXPECT_EQ(second, first + 1);

    QSignalSpy picks(vtl::broker::SignalBrokerPrivate::inst(),
                     &vtl::broker::SignalBrokerPrivate::customOperationMenuClicked);
    QQuickItem* more = openMore();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([more] { return more->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(more));
    QQuickItem* entry = FindShown(QStringLiteral("Measure Gap"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(FindShownNow(QStringLiteral("Inspect Seam")), nullptr);
    korvelle::test::Screenshot(QStringLiteral("operation_menu_more"));
    // The submenu may lay its entries out anew meanwhile: the entry shown
    // then, once at rest.
    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Measure Gap")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picks.count() == 1; }, 3000));
    EXPECT_EQ(picks.at(0).at(0).toUInt(), second);
    EXPECT_EQ(picks.at(0).at(1).toUInt(), Ids::genericOperation);
}

} // namespace operation_menu_window_test
