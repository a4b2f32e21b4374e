// The reference-target range and trim-boundary panels in the main window's
// right pane over real models, driven with the mouse: targets picked through
// the global tree selection, a middle target inserted from the hovered gap,
// face points listed, and the pane's own trim model gone with the pane.
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/TargetRangeSelectionModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "qmlgui/model/TrimBoundaryModel.h"
#include "support/QuickItems.h"
#include "task/OperationTestSupport.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using testsupport::FindItem;
using vtl::gui::GeometrySelectModel;
using vtl::gui::TargetRangeSelectionModel;
using vtl::gui::TreeSelectionModel;

class RangePanelsInWindow : public moduletest::CorePluginHost {
protected:
    void SetUp() override
    {
        // The 3D view's materials.
        qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);
        pane = showInRightPane(QStringLiteral("Ranges"), QStringLiteral("RangePanels.qml"), QStringLiteral("rangePanels"));
        ASSERT_NE(pane, nullptr);
        window->requestActivate();
        hub = TreeSelectionModel::Get();
        ASSERT_NE(hub, nullptr) << "the host publishes the tree selection";
        hub->addSelectionModelMap(&tree, &selection);
        vtl::task::Path* path = task.newOperationPath();
        for (const char* name : {"p0", "p1", "p2", "p3", "p4"}) {
            vtl::task::MoveInst* move = task.addMove(path, "MoveL", name);
            ids[name] = move->getId();
            tree.appendItem(tree.storage().root(), QString::fromLatin1(name),
                            vtl::gui::instructionTypeToItemType(move->getType()), move->getId());
        }
        range = std::make_unique<TargetRangeSelectionModel>();
        pane->setProperty("rangeModel", QVariant::fromValue<QObject*>(range.get()));
        trim = qobject_cast<vtl::gui::TrimBoundaryModel*>(pane->property("trimModel").value<QObject*>());
        ASSERT_NE(trim, nullptr);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        hub->removeSelectionModelMap(&tree);
        CorePluginHost::TearDown();
    }

    QQuickItem* item(const char* owner, const char* name) const
    {
        QQuickItem* found = FindItem(pane, QString::fromLatin1(owner));
        return found ? FindItem(found, QString::fromLatin1(name)) : nullptr;
    }
    QQuickItem* toggle(const char* owner, const char* input) const
    {
        QQuickItem* found = item(owner, input);
        return found ? FindItem(found, QStringLiteral("selectButton")) : nullptr;
    }

    QPoint centre(QQuickItem* target) const { return target->mapToScene(target->boundingRect().center()).toPoint(); }

    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([target] { return target->isVisible() && target->width() > 0; }, 5000));
        QTest::mouseMove(window, centre(target));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(target));
        QCoreApplication::processEvents();
    }

    // Arms middle target `index` by its row's button. The rows are rebuilt
    // when a target is inserted, and a click while the new rows are still
    // being laid out lands on the wrong one: click until the row is armed.
    void armMiddle(int index)
    {
        const std::string row = "middleTargetRow" + std::to_string(index);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                click(toggle(row.c_str(), "middleTarget"));
                return QTest::qWaitFor([&] { return range->getActiveMiddleIndex() == index; }, 500);
            },
            5000))
            << range->getActiveMiddleIndex();
    }

    // Points at the middle of a gap until its "+" shows, then clicks it.
    void insertFrom(QQuickItem* gap, QQuickItem* plus)
    {
        ASSERT_TRUE(gap && plus);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QTest::mouseMove(window, centre(gap) + QPoint(-40, 0));
                return plus->isVisible();
            },
            5000));
        click(plus);
    }

    // A click on the target marker of the move to `target`: the move becomes
    // the tree's single selection.
    void pick(const char* target)
    {
        hub->clearSelection();
        hub->setSelected(&tree, {ids.at(target)}, QItemSelectionModel::ClearAndSelect);
    }

    QQuickItem* pane = nullptr;
    TreeSelectionModel* hub = nullptr;
    tasktest::OperationFixture task;
    vtl::gui::TreeModel tree;
    QItemSelectionModel selection{&tree};
    std::map<std::string, unsigned> ids;
    std::unique_ptr<TargetRangeSelectionModel> range;
    vtl::gui::TrimBoundaryModel* trim = nullptr;
};

TEST_F(RangePanelsInWindow, PicksFillThePanelsAndClosingThePaneTakesItsModelAlong)
{
    click(toggle("targetRange", "fromInput"));
    EXPECT_TRUE(range->isFromActive());
    EXPECT_EQ(vtl::gui::gGeometryToolsModel->getSelectMode(), GeometrySelectModel::Data);
    pick("p0");
    // With one end set the gap's "+" shows under the pointer but cannot be used.
    {
        QQuickItem* plus = item("targetRange", "insertAfterFromButton");
        ASSERT_NE(plus, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QTest::mouseMove(window, centre(item("targetRange", "insertAfterFromArea")) + QPoint(-40, 0));
                return plus->isVisible();
            },
            5000))
            << "the line and \"+\" show over the gap";
        EXPECT_FALSE(plus->isEnabled());
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(plus));
        QCoreApplication::processEvents();
        EXPECT_TRUE(range->getMiddleTargetNames().isEmpty()) << "a disabled \"+\" inserts nothing";
    }
    click(toggle("targetRange", "toInput"));
    EXPECT_FALSE(range->isFromActive());
    pick("p3");
    EXPECT_EQ(item("targetRange", "fromInput")->property("text").toString(), QStringLiteral("p0"));
    EXPECT_EQ(item("targetRange", "toInput")->property("text").toString(), QStringLiteral("p3"));
    EXPECT_EQ(item("targetRange", "countText")->property("text").toString(), QStringLiteral("Target Count: 4"));

    // Two middle targets, the second inserted under the first.
    insertFrom(item("targetRange", "insertAfterFromArea"), item("targetRange", "insertAfterFromButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("targetRange", "middleTargetRow0") != nullptr; }, 5000));
    armMiddle(0);
    EXPECT_EQ(range->getActiveMiddleIndex(), 0);
    EXPECT_FALSE(range->isToActive());
    pick("p1");
    insertFrom(item("middleTargetRow0", "insertAfterMiddleArea"), item("middleTargetRow0", "insertAfterMiddleButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("targetRange", "middleTargetRow1") != nullptr; }, 5000));
    armMiddle(1);
    pick("p2");
    EXPECT_EQ(range->getMiddleTargetNames(), (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    EXPECT_EQ(range->keyTargetIndices, (std::vector<std::uint64_t>{0, 1, 2, 3}));

    // Face points while "Points" is checked.
    click(toggle("trimBoundary", "pointSelection"));
    EXPECT_TRUE(trim->property("pointSelectionChecked").toBool());
    EXPECT_EQ(vtl::gui::gGeometryToolsModel->getSelectMode(), GeometrySelectModel::Face);
    for (int i = 0; i < 6; ++i)
        emit vtl::gui::MouseHandler::Get()->facePointClicked(1, 0, 10.0f * i, 2.5f, -1.0f);
    EXPECT_EQ(trim->rowCount(), 6);
    QQuickItem* handle = item("trimBoundary", "pointListScroll");
    ASSERT_NE(handle, nullptr);
    QTest::mouseMove(window, centre(item("middleTargetRow0", "insertAfterMiddleArea")) + QPoint(-40, 0));
    QTest::qWait(100);
    moduletest::SaveGrab(window->grabWindow(), QStringLiteral("RangePanels-in-window"));

    // Closing the pane takes its trim model along; a range model that
    // outlives the panel keeps its armed slot, as its owner left it.
    QPointer<vtl::gui::TrimBoundaryModel> trimLeft(trim);
    QMetaObject::invokeMethod(core, "closeRightPane");
    ASSERT_TRUE(QTest::qWaitFor([&] { return trimLeft.isNull(); }, 5000));
    emit vtl::gui::MouseHandler::Get()->facePointClicked(1, 0, 1, 1, 1);
    EXPECT_EQ(range->getActiveMiddleIndex(), 1);
    EXPECT_EQ(range->getToTargetName(), QStringLiteral("p3"));
}

} // namespace
