// The task selector, the reference-frame selector, the point panel and the
// face and anchor fields in the main window's right pane, driven with the
// mouse as a user drives them, on a station with three tasks.
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/PointSelectionModel.h"
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "support/QuickItems.h"
#include "task/Task.h"
#include "task/TaskTestSupport.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testsupport::FindItem;
using vtl::gui::GeometrySelectModel;
using vtl::gui::PointSelectionModel;
using vtl::gui::SelectReferenceFrameModel;

class PickFieldsInWindow : public moduletest::CorePluginHost {
protected:
    void SetUp() override
    {
        station = std::make_unique<tasktest::Station>();
        for (const char* name : {"R1", "R2", "R3"}) {
            const unsigned id = sdf::SdfManager::GenerateNextId();
            station->own(id);
            taskIds.push_back(
                vtl::task::Task::Build(id, name, nullptr, station->wrist, station->controllerId)->getId());
        }
        pane = showInRightPane(QStringLiteral("Picks"), QStringLiteral("PickFieldsPane.qml"),
                               QStringLiteral("pickFieldsPane"));
        ASSERT_NE(pane, nullptr);
        window->requestActivate();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        CorePluginHost::TearDown();
        station.reset();
    }

    QQuickItem* item(const char* owner, const char* name) const
    {
        QQuickItem* found = FindItem(pane, QString::fromLatin1(owner));
        return found ? FindItem(found, QString::fromLatin1(name)) : nullptr;
    }

    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([target] { return target->isVisible() && target->width() > 0; }, 5000));
        // The place is read once a frame has been drawn: a field that grew or
        // shrank on the last click moves what lies below it on the next layout.
        bool swapped = false;
        const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                 [&swapped] { swapped = true; }, Qt::QueuedConnection);
        window->update();
        const bool drawn = QTest::qWaitFor([&swapped] { return swapped; }, 5000);
        QObject::disconnect(connection);
        ASSERT_TRUE(drawn) << "the window drew no frame";
        const QPoint at = target->mapToScene(target->boundingRect().center()).toPoint();
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // Opens a list box and clicks its entry showing `text`.
    void choose(QQuickItem* box, const QString& text)
    {
        click(box);
        // Entries take clicks only once the popup has opened.
        auto* popup = box->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 10000));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                entry = FindItem(window->contentItem(), text);
                return entry && entry->isVisible() && entry->width() > 0;
            },
            5000))
            << text.toStdString();
        QTest::qWait(50);
        click(entry);
        ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, 10000)) << "not chosen";
    }

    std::unique_ptr<tasktest::Station> station;
    std::vector<unsigned> taskIds;
    QQuickItem* pane = nullptr;
};

TEST_F(PickFieldsInWindow, TheFieldsDriveTheirModelsInThePane)
{
    // The task: the empty id takes the first task, the user's pick and the
    // pane model's change keep both sides equal.
    QObject* paneModel = pane->property("paneModel").value<QObject*>();
    ASSERT_NE(paneModel, nullptr);
    EXPECT_EQ(paneModel->property("taskId").toUInt(), taskIds[0]);
    QQuickItem* taskList = item("taskSelection", "taskList");
    choose(taskList, QStringLiteral("R3_Task"));
    EXPECT_EQ(paneModel->property("taskId").toUInt(), taskIds[2]);
    paneModel->setProperty("taskId", taskIds[1]);
    EXPECT_EQ(taskList->property("currentIndex").toInt(), 1);
    EXPECT_EQ(taskList->property("displayText").toString(), QStringLiteral("R2_Task"));

    // The reference frame: Select Frame checks the frame field.
    auto* reference = qobject_cast<SelectReferenceFrameModel*>(pane->property("referenceModel").value<QObject*>());
    ASSERT_NE(reference, nullptr);
    choose(item("referenceFrame", "referenceFrameBox"), QStringLiteral("Select Frame"));
    EXPECT_EQ(reference->getReferenceFrame(), SelectReferenceFrameModel::User);
    EXPECT_TRUE(reference->getSelectFrameModel()->isActive());
    EXPECT_EQ(vtl::gui::gGeometryToolsModel->getSelectMode(), GeometrySelectModel::Data);
    EXPECT_EQ(item("referenceFrame", "frameInput")->property("text").toString(),
              QStringLiteral("Click here to select frame (Current: World)"));

    // The face and anchor fields share the pane's group with the frame field.
    click(FindItem(item("selectFaceField", "selectFace"), QStringLiteral("selectButton")));
    EXPECT_FALSE(reference->getSelectFrameModel()->isActive());
    EXPECT_EQ(vtl::gui::gGeometryToolsModel->getSelectMode(), GeometrySelectModel::Face);
    QObject* anchor = pane->property("anchorModel").value<QObject*>();
    click(FindItem(item("selectAnchorField", "selectAnchor"), QStringLiteral("selectButton")));
    EXPECT_TRUE(anchor->property("active").toBool());
    click(FindItem(item("selectAnchorField", "selectAnchor"), QStringLiteral("clearButton")));
    EXPECT_EQ(anchor->property("anchorName").toString(), QString());

    // Points: picked on faces, then one modified.
    auto* points = qobject_cast<PointSelectionModel*>(pane->property("pointModel").value<QObject*>());
    ASSERT_NE(points, nullptr);
    click(FindItem(item("pointSelectionPanel", "pointSelection"), QStringLiteral("selectButton")));
    EXPECT_FALSE(anchor->property("active").toBool());
    auto* mouse = vtl::gui::MouseHandler::Get();
    emit mouse->facePointClicked(1, 1, 10.f, 20.f, 30.f);
    emit mouse->facePointClicked(1, 2, 40.f, 50.f, 60.f);
    ASSERT_EQ(points->getPointCount(), 2);
    QQuickItem* list = item("pointSelectionPanel", "pointList");
    QQuickItem* second = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, second), Q_ARG(int, 1));
            return second != nullptr;
        },
        5000));
    click(second);
    click(item("pointSelectionPanel", "modifyButton"));
    ASSERT_TRUE(FindItem(pane, QStringLiteral("pointSelectionPanel"))->property("editingPoint").toBool());
    EXPECT_FALSE(points->property("pointSelectionChecked").toBool());
    emit mouse->facePointClicked(1, 2, 41.f, 51.f, 61.f);
    QTest::qWait(100);
    moduletest::SaveGrab(window->grabWindow(), QStringLiteral("PickFieldsInWindow-editing"));
    click(item("pointSelectionPanel", "applyButton"));
    EXPECT_EQ(points->pointAt(1), (QVariantList{41.0, 51.0, 61.0}));
    EXPECT_TRUE(points->property("pointSelectionChecked").toBool());
    EXPECT_EQ(points->getPointCount(), 2);
}

} // namespace
