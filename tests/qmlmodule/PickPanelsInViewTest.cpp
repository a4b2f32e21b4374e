// The face and edge panels in the main window's right pane over real
// selection models: clicks on a box in the 3D view reach their lists, and
// the panels' row buttons and clear reach the models.
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "layout/Body.h"
#include "layout/Part.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/OgreNode.h"
#include "qmlgui/model/EdgeListModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "support/QuickItems.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::FindItem;
using vtl::gui::EdgeListModel;
using vtl::gui::FaceSelectionModel;
using vtl::gui::GeometrySelectModel;
using vtl::gui::OgreItem;

// These ids must equal the literal ids in the document text of showBox(), which looks the body up
// by BodyId, while TearDown() takes the part out of the manager by PartId.
constexpr unsigned PartId = 9720, BodyId = 9721;

class PickPanelsInView : public moduletest::CorePluginHost {
protected:
    // The resource path is set before the pane is shown, and the model pointers are read only once
    // the scene is ready. A skip or a failed assertion here keeps the test body from running, but
    // TearDown() still runs, so it has to cope with members that are still null.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "drawing needs a display";
        // The scene's materials.
        qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);
        pane = showInRightPane(QStringLiteral("Picks"), QStringLiteral("PickPanels.qml"), QStringLiteral("pickPanels"));
        ASSERT_NE(pane, nullptr);
        QQuickItem* loader = FindItem(window->contentItem(), QStringLiteral("stationViewLoader"));
        ASSERT_NE(loader, nullptr);
        view = qobject_cast<OgreItem*>(loader->property("item").value<QObject*>());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->property("sceneReady").toBool(); }, 20000))
            << view->property("startError").toString().toStdString();
        faces = qobject_cast<FaceSelectionModel*>(pane->property("faceModel").value<QObject*>());
        edges = qobject_cast<EdgeListModel*>(pane->property("edgeModel").value<QObject*>());
        ASSERT_TRUE(faces && edges);
        showBox();
    }

    void TearDown() override
    {
        // Null when SetUp() stopped before the render task in showBox() had built the visual.
        if (body) {
            auto* scene = vtl::visual::Scene::Get();
            // The visual is deleted in a render task, as it was built in one. The pointer is
            // copied into the task, and the frames drawn next give the task its chance to run
            // before the part and the host go away.
            scene->addRenderTask([scene, shown = body] { scene->deleteVisual(shown); });
            drawFrames();
        }
        part.reset();
        sdf::SdfManager::Remove(PartId);
        CorePluginHost::TearDown();
    }

    bool drawFrames(int count = 2)
    {
        // The goal is fixed before the first update: with 7 frames logged and a count of 2, the
        // wait ends at 9. Each poll asks for another update, so the view keeps drawing while
        // nothing else changes in it. False means the frames did not come within ten seconds.
        const int until = view->frameLog()->count() + count;
        return QTest::qWaitFor(
            [&] {
                view->update();
                return view->frameLog()->count() >= until;
            },
            10000);
    }

    // A 400 x 300 x 200 box whose corner stands at (200, 100, 0).
    void showBox()
    {
        const auto document = sdf::SDF::ReadSdfFromString(
            "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><part id=\"9720\"><name>BoxPart</name>"
            "<parent>0</parent><body id=\"9721\"><name>Box</name><geometry><file_type>brep</file_type></geometry>"
            "</body></part></station></sdf>");
        // The fixture owns the created part. The body is then fetched through the manager by its
        // id, so the part has to exist first.
        part.reset(vtl::layout::Part::Create(document->Root()->get("station")->get("part")));
        auto* boxBody = sdf::SdfManager::Get<vtl::layout::Body>(BodyId);
        boxBody->setShape(BRepPrimAPI_MakeBox(400, 300, 200).Shape());
        auto* scene = vtl::visual::Scene::Get();
        auto* picking = vtl::selection::VisualSelection::Get();
        // The locals are captured by value because the task runs on a later frame and could
        // outlast this call if an assertion below returns early. The fixture's own body pointer is
        // written through the captured this.
        scene->addRenderTask([&, boxBody, scene, picking] {
            body = vtl::visual::SolidVisual::Build(scene->GetWorldVisual(), boxBody, boxBody->getShape());
            body->setPosition(200, 100, 0);
            picking->markDirty(body);
        });
        // Frames come first so that the task has run and marked the picking data dirty. Checked
        // earlier, isDirty() could be false simply because the visual was not there yet.
        ASSERT_TRUE(drawFrames());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !picking->isDirty(); }, 10000));
        ASSERT_TRUE(drawFrames());
    }

    // The window point where the world point (x, y, z) is drawn.
    QPoint onScreen(float x, float y, float z) const
    {
        // A non-fatal check, since the fatal ones can't be used in a function that returns a
        // value. The result is in the view's own coordinates and is mapped to the window's for the
        // mouse events.
        int px = -1, py = -1;
        EXPECT_TRUE(view->worldToScreen(x, y, z, &px, &py));
        return view->mapToScene(QPointF(px, py)).toPoint();
    }

    void clickAt(QPoint at)
    {
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    void clickItem(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        clickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QQuickItem* in(const char* panel, const char* name) const
    {
        // The lookup goes through the panel first because both panels use the same inner names,
        // such as pickList.
        QQuickItem* owner = FindItem(pane, QString::fromLatin1(panel));
        return owner ? FindItem(owner, QString::fromLatin1(name)) : nullptr;
    }

    // The panel's list row `row`, laid out.
    QQuickItem* row(const char* panel, int index) const
    {
        QQuickItem* list = in(panel, "pickList");
        QQuickItem* found = nullptr;
        // Called by name through the meta-object, which needs no C++ type for the list. The result
        // is null until the list has created that row, so the tests poll for it after a pick.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, index));
        return found;
    }

    QQuickItem* pane = nullptr;
    OgreItem* view = nullptr;
    FaceSelectionModel* faces = nullptr;
    EdgeListModel* edges = nullptr;
    std::unique_ptr<vtl::layout::Part> part;
    vtl::visual::SolidVisual* body = nullptr;
};

TEST_F(PickPanelsInView, PicksInTheViewReachTheListsAndRowButtonsReachTheModels)
{
    clickItem(FindItem(in("faceSelectionPanel", "faceSelection"), QStringLiteral("selectButton")));
    EXPECT_TRUE(faces->isActive());
    EXPECT_EQ(vtl::gui::gGeometryToolsModel->getSelectMode(), GeometrySelectModel::Face);

    // The box spans x 200 to 600, y 100 to 400 and z 0 to 200, so this is the centre of its top
    // face, well away from the edges.
    const QPoint top = onScreen(400, 250, 200);
    clickAt(top);
    ASSERT_EQ(faces->faceCount(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("faceSelectionPanel", 0) != nullptr; }, 5000));
    EXPECT_TRUE(row("faceSelectionPanel", 0)->property("display").toString().startsWith(QStringLiteral("BoxPart - Face(")));
    EXPECT_EQ(in("faceSelectionPanel", "faceSelection")->property("text").toString(), QStringLiteral("1 Faces"));
    drawFrames();
    moduletest::SaveGrab(window->grabWindow(), QStringLiteral("PickPanels-face-picked"));

    // A click on the row, then its remove button.
    clickItem(row("faceSelectionPanel", 0));
    clickItem(FindItem(row("faceSelectionPanel", 0), QStringLiteral("removeBtn")));
    EXPECT_EQ(faces->faceCount(), 0u);

    // The same point is picked again so that the clear button has an entry to remove.
    clickAt(top);
    ASSERT_EQ(faces->faceCount(), 1u);
    clickItem(FindItem(in("faceSelectionPanel", "faceSelection"), QStringLiteral("clearButton")));
    EXPECT_EQ(faces->faceCount(), 0u);

    // Edges, in the same pane (the view lives once per process).
    ASSERT_TRUE(faces->isActive());
    // The face model was still active just before this click, so its switching off below is the
    // work of the edge field.
    clickItem(FindItem(in("edgeSelectionPanel", "edgeSelection"), QStringLiteral("selectButton")));
    EXPECT_FALSE(faces->isActive()) << "the panels share one group";
    EXPECT_TRUE(edges->isActive());
    EXPECT_TRUE(edges->getShowDirection());
    EXPECT_EQ(vtl::gui::gGeometryToolsModel->getSelectMode(), GeometrySelectModel::Edge);

    // The top face's front edge, along x at y = 100, z = 200.
    const QPoint edge = onScreen(400, 100, 200);
    // An edge is a thin target and rounding to whole pixels can miss it, so the click is retried
    // up to 3 pixels above and below. The loop stops at the first hit, which keeps a further click
    // from changing the list.
    for (int dy : {0, -1, 1, -2, 2, -3, 3}) {
        clickAt(edge + QPoint(0, dy));
        if (edges->size() > 0)
            break;
    }
    ASSERT_EQ(edges->size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("edgeSelectionPanel", 0) != nullptr; }, 5000));
    EXPECT_TRUE(row("edgeSelectionPanel", 0)->property("display").toString().contains(QStringLiteral("BoxPart")));

    clickItem(row("edgeSelectionPanel", 0));
    // The starting direction is not assumed; the test only requires that the button flips it.
    const bool before = edges->edges.at(0).reversed;
    clickItem(FindItem(row("edgeSelectionPanel", 0), QStringLiteral("reverseBtn")));
    EXPECT_NE(edges->edges.at(0).reversed, before);
    drawFrames();
    moduletest::SaveGrab(window->grabWindow(), QStringLiteral("PickPanels-edge-picked"));
    clickItem(FindItem(row("edgeSelectionPanel", 0), QStringLiteral("removeBtn")));
    EXPECT_EQ(edges->size(), 0u);
}

} // namespace
