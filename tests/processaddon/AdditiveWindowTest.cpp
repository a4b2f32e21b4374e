// The additive pages in the real main window, on the window fixture station:
// opened from the ribbon's "Additive Manufacture Operation" menu, the build
// body picked in the object tree, values typed into the page, faces picked as
// the 3D view reports them.
#include "support/MainWindowDriver.h"
#include "support/WindowFixtureStation.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PluginManager.h"
#include "broker/SignalBroker.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/SlotGuard.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "task/Operation.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <BRepAdaptor_Surface.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace additivewindow {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using Ids = korvelle::test::WindowFixtureIds;

QQuickWindow* actionDialog()
{
    return korvelle::test::ActionDialog();
}

// The item of that object name below `root`.
QQuickItem* childNamed(QQuickItem* root, const QString& name)
{
    // A null root gives null back, so calls can be nested and a missing outer item shows up as one
    // null result at the end.
    if (!root)
        return nullptr;
    // The search runs depth first: a child is tested before its own children, and those before the
    // next sibling. The root itself is never tested, and the first match wins when a name occurs
    // more than once.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = childNamed(child, name))
            return found;
    }
    return nullptr;
}

// Turns the wheel over the dialog's labels until the item lies well above
// its Generate bar.
// Turns the wheel up over the pane until `item` lies wholly inside the
// pane's scrolled area; false when it never does.
// The wheel's events carry rising time stamps, or Qt takes them for one.
quint64 nextWheelStamp()
{
    // The counter is shared by both scroll helpers and lives as long as the process, so stamps
    // keep rising (100, 200, 300) from one test to the next.
    static quint64 stamp = 0;
    return stamp += 100;
}

bool scrollUpTo(QQuickWindow* dialog, QQuickItem* item)
{
    // Climbs from the item to the nearest scrolling ancestor. The type is matched by its name
    // because QQuickFlickable is declared in Qt's private headers only.
    QQuickItem* flickable = item;
    while (flickable && !flickable->inherits("QQuickFlickable"))
        flickable = flickable->parentItem();
    if (!flickable)
        return false;
    // The wheel has to turn over the pane for the pane to scroll. This point lies at 30 percent of
    // the width and 120 pixels above the lower edge.
    const QPointF over(dialog->width() * 0.3, dialog->height() - 120.0);
    for (int turn = 0; turn < 20; ++turn) {
        // The pane keeps gliding after a turn, so a place read while it moves would be out of
        // date. A pane still moving after 5 seconds counts as a failure.
        if (!QTest::qWaitFor([&] { return !flickable->property("moving").toBool(); }, 5000))
            return false;
        korvelle::test::Settle(2);
        // Mapped to the flickable itself, not to its content, so 0 is the upper edge of the
        // visible area whatever the scroll position.
        const qreal top = item->mapToItem(flickable, QPointF(0, 0)).y();
        // Both edges must be inside. In a pane 500 high, an item 40 high passes with its top at
        // 460 and fails at 461.
        if (top >= 0 && top + item->height() <= flickable->height())
            return true;
        // 120 is one notch of a wheel, and the plus sign scrolls towards the top; scrollTo sends
        // -120 to go the other way.
        QWheelEvent wheel(over, dialog->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setTimestamp(nextWheelStamp());
        // sendEvent delivers before it returns, so the event can live on the stack.
        QGuiApplication::sendEvent(dialog, &wheel);
    }
    return false;
}

bool scrollTo(QQuickWindow* dialog, QQuickItem* item)
{
    // Only scrolls down, so an item already above the visible area is out of its reach; scrollUpTo
    // serves that case. Without a scrolling ancestor the function still works, as its test uses
    // window coordinates.
    QQuickItem* flickable = item;
    while (flickable && !flickable->inherits("QQuickFlickable"))
        flickable = flickable->parentItem();
    for (int turn = 0; turn < 20; ++turn) {
        // The pane glides after a turn: its place is read once it is at rest.
        if (flickable && !QTest::qWaitFor([&] { return !flickable->property("moving").toBool(); }, 5000))
            return false;
        QPointF top;
        // Reads the place, lets the window settle and reads it again; two equal readings mean that
        // the layout has come to rest. The last reading stays in top for the test that follows.
        if (!QTest::qWaitFor([&] {
                top = item->mapToScene(QPointF(0, 0));
                korvelle::test::Settle(1);
                return item->mapToScene(QPointF(0, 0)) == top;
            }, 5000))
            return false;
        // The item has to end above the lowest 62 pixels of the dialog. In a dialog 700 high, an
        // item 30 high passes with its top at 607 (637 < 638) and gets another turn at 608.
        if (top.y() > 0 && top.y() + item->height() < dialog->height() - 62)
            return true;
        const QPointF over(dialog->width() * 0.3, dialog->height() - 120.0);
        QWheelEvent wheel(over, dialog->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setTimestamp(nextWheelStamp());
        QGuiApplication::sendEvent(dialog, &wheel);
    }
    return false;
}

// Types the text into the page's spin box as a user does: click, select
// all, type, Return.
void typeInto(QQuickWindow* dialog, const QString& spinBox, const QString& text)
{
    // The ASSERT macros only leave this function, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE; without that a test would carry on with a value
    // never entered.
    QQuickItem* box = FindByObjectName(spinBox);
    ASSERT_NE(box, nullptr) << spinBox.toStdString();
    ASSERT_TRUE(scrollTo(dialog, box));
    // The spin box is a compound item; the text goes into its inner "input" child, while the value
    // is read from the box.
    QQuickItem* input = childNamed(box, QStringLiteral("input"));
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(korvelle::test::TypeInto(input, text, true));
    // Numbers are compared, not texts, so a typed "0.20" matches whether the box shows 0.2 or
    // 0.20. The wait is there because the value may arrive after the Return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(box->property("value").toDouble() - text.toDouble()) < 1e-9; },
                                2000))
        << spinBox.toStdString() << " shows " << box->property("value").toDouble();
}

// Looks at every second pixel of every second row within the area both pictures share, so the
// count is about a quarter of the changed pixels. An empty picture gives 0.
int changedPixels(const QImage& before, const QImage& after)
{
    int changed = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); y += 2)
        for (int x = 0; x < std::min(before.width(), after.width()); x += 2) {
            const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
            // The sum is compared with 60 first and the outcome is added as 0 or 1. Three channels
            // each off by 20 make 60 and do not count; one more step does, which leaves slight
            // shading differences out.
            changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                           std::abs(a.blue() - b.blue()) >
                       60;
        }
    return changed;
}

QImage shot(const QString& name)
{
    // Settling first lets pending frames be drawn, so the picture shows the state after the last
    // action.
    korvelle::test::Settle(8);
    return QImage(Screenshot(name));
}

// The view turned to the block, as the station tree's focus does.
void focusBlock()
{
    vtl::visual::Scene::Get()->setCameraPose(vtl::visual::Scene::Get()->getVisualFocusPose(Ids::block));
    // The pose is taken on the render thread, with the next frame.
    korvelle::test::Settle(2);
}

// The block's planar face whose outward normal runs along `normal`.
unsigned planarFace(const gp_Dir& normal)
{
    // The result is an index into the body's face map, which counts from 1. That leaves 0 free to
    // mean that there is no body or no such face, and callers test for it.
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(Ids::blockBody);
    if (!body)
        return 0;
    // The shape has to be loaded before the face map is asked for.
    body->ensureShapeLoaded();
    const auto& faces = body->getFaceMap();
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        const BRepAdaptor_Surface surface(face);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        // The axis belongs to the underlying plane and knows nothing of the solid. A reversed face
        // has its outside on the other side, so without the flip the top could be taken for the
        // bottom.
        gp_Dir n = surface.Plane().Axis().Direction();
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        // The tolerance is an angle in radians. The direction counts as well, so a face pointing
        // the opposite way does not match.
        if (n.IsEqual(normal, 1e-6))
            return unsigned(i);
    }
    return 0;
}

// Whether a shown text item below the window's root (tool tips included)
// reads `text`.
bool textShown(QQuickItem* item, const QString& text)
{
    // A hidden item ends the search of its whole branch, since its children can't be seen either.
    if (!item || !item->isVisible())
        return false;
    // The whole text has to match; a longer text that merely contains it does not count.
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return true;
    for (QQuickItem* child : item->childItems())
        if (textShown(child, text))
            return true;
    return false;
}

// Rests the mouse on the item until its tool tip reads `text`.
bool tipShows(QQuickWindow* window, QQuickItem* item, const QString& text)
{
    // The second move ends one pixel further on, so the pointer really moves over the item even
    // when it already rested at its centre.
    QTest::mouseMove(window, korvelle::test::Centre(item));
    QTest::mouseMove(window, korvelle::test::Centre(item) + QPoint(1, 1));
    // Tool tips need not lie below the content item, so the search starts at the topmost ancestor.
    QQuickItem* root = window->contentItem();
    while (root && root->parentItem())
        root = root->parentItem();
    // A tip appears only after the mouse has rested for a while, hence the repeated look for up to
    // 4 seconds.
    return QTest::qWaitFor([&] { return textShown(root, text); }, 4000);
}

// A part "bowl_1" with one body read from an STL file, as the import makes
// it, shown in the view and the object tree.
unsigned importStlBowl()
{
    const auto station = vtl::GetStationElem();
    auto part = station->appendObject("part", sdf::SdfManager::GenerateNextId(), "bowl_1");
    const unsigned bodyId = sdf::SdfManager::GenerateNextId();
    const auto body = part->appendObject("body", bodyId, "Body");
    // The body id is part of the file name, so each import gets its own file. The same address
    // goes into the element and is resolved below to the path that is written.
    const std::string uri = "station://data/Body_" + std::to_string(bodyId) + ".stl";
    body->append("visual")->append("material")->Set("name", std::string("MeshBody"));
    auto geometry = body->append("geometry");
    geometry->Set("file_type", std::string("stl"));
    geometry->Set("uri", uri);
    {
        const std::filesystem::path file = vtl::UriToFilePath(uri);
        std::filesystem::create_directories(file.parent_path());
        // The braces around this stream matter: it is closed and its content written out when the
        // block ends, before Part::Create is called.
        std::ofstream out(file);
        out << "solid bowl\n";
        // Four corners of a tetrahedron with edges of 60, 60 and 40 along the axes; the smallest
        // closed mesh there is.
        const double c[4][3] = {{0, 0, 0}, {60, 0, 0}, {0, 60, 0}, {0, 0, 40}};
        // Each row lists corners counterclockwise as seen from outside. For {0, 2, 1} that gives a
        // normal along -Z, the outside of the bottom.
        const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
        for (const auto& f : faces) {
            // The normal is written as zero, which leaves the facing of each triangle to the order
            // of its corners.
            out << " facet normal 0 0 0\n  outer loop\n";
            for (int i : f)
                out << "   vertex " << c[i][0] << " " << c[i][1] << " " << c[i][2] << "\n";
            out << "  endloop\n endfacet\n";
        }
        out << "endsolid bowl\n";
    }
    // The element is complete and the file written by now, so the part is made from finished data.
    auto* created = vtl::layout::Part::Create(part);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPart(created);
    // Making the part and adding it to the scene is not all: the broker is told too, so that
    // listeners learn of the new object.
    vtl::broker::SignalBroker::layoutObjectAdded(part->getId(true), 0);
    return bodyId;
}

// Opens a kind of the ribbon's additive menu on its Mfg page; its model.
QObject* openAdditivePage(const QString& entry, const QString& title, const QString& page, unsigned& reserved)
{
    // The steps run in the order a user takes them, each waiting for the one before, and the first
    // that fails returns null. Callers assert on the returned model; reserved keeps its old value
    // when the function gives up before the pane is found.
    if (!korvelle::test::ShowActivity(QStringLiteral("TaskData")) || !ClickText(QStringLiteral("Process")))
        return nullptr;
    QQuickItem* tool = nullptr;
    // The button can exist before it is usable, so the test waits for it to appear, then for it to
    // be enabled, and only then clicks.
    if (!QTest::qWaitFor([&] { return (tool = FindByObjectName(QStringLiteral("additiveManufacture"))) != nullptr; },
                         5000) ||
        !QTest::qWaitFor([&] { return tool->isEnabled(); }, 3000) || !ClickItem(tool))
        return nullptr;
    if (!ClickText(entry))
        return nullptr;
    QQuickWindow* dialog = actionDialog();
    // The title shows that the dialog holds the kind that was asked for.
    if (!dialog || !QTest::qWaitFor([&] { return dialog->property("title").toString() == title; }, 3000))
        return nullptr;
    QQuickItem* pane = FindByObjectName(QStringLiteral("operationPane"));
    QObject* paneModel = pane ? qvariant_cast<QObject*>(pane->property("paneModel")) : nullptr;
    if (!paneModel)
        return nullptr;
    // The id is set aside when the page opens, while no object carries it yet. Tests use it later
    // to see whether an operation was really made.
    reserved = paneModel->property("operationId").toUInt();
    if (!ClickText(QStringLiteral("Mfg")))
        return nullptr;
    // The page is looked up only after the click on its tab, and its own model is returned, not
    // that of the surrounding pane.
    QQuickItem* item = FindByObjectName(page);
    return item ? qvariant_cast<QObject*>(item->property("paneModel")) : nullptr;
}

class AdditiveWindowTest : public ::testing::Test
{
protected:
    // Runs once for the suite: its tests share one main window and one open station, so what a
    // test adds to the station is still there for the next.
    static void SetUpTestSuite()
    {
        window = korvelle::test::OpenMainWindow(QStringLiteral(CORE_PLUGIN_FILE),
                                                {QStringLiteral(TASKDATA_PLUGIN_FILE),
                                                 QStringLiteral(PROCESS_PLUGIN_FILE)});
        // A null window is no failure here; SetUp turns it into a skip for each test.
        if (!window)
            return;
        owner = new QObject(qApp);
        korvelle::test::RegisterWindowFixtureController(owner);
        // Static, because the folder is deleted together with this object and the station file in
        // it has to outlast this function.
        static QTemporaryDir folder;
        const auto file = std::filesystem::path(folder.path().toStdString()) / "Additive.msln";
        korvelle::test::WriteWindowFixtureStation(file);
        // Any answer other than true leaves opened false, and SetUp then fails each test with a
        // plain reason.
        opened = vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                          {QString::fromStdString(file.string())}) == QVariant(true);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        ASSERT_NE(vtl::PluginManager::Spec(QStringLiteral("Process")), nullptr);
        using B = vtl::broker::SignalBrokerPrivate;
        // Keeps the event ids in the order they arrive; the texts that come with them are dropped.
        // The fixture is new for each test, so reported starts empty.
        events = QObject::connect(B::inst(), &B::reportEvent,
                                  [this](std::string id, std::string, std::string, std::string) {
                                      reported.push_back(id);
                                  });
    }

    void TearDown() override
    {
        // The handler captures this fixture while the broker lives on, so without the disconnect
        // the next event would write into a destroyed object. TearDown also runs after a skip,
        // when the connection is still an empty one; disconnecting that does nothing.
        QObject::disconnect(events);
        if (window)
            emit vtl::gui::SignalAssistant::Get()->closeActionDialog();
        // Drawn lines and preview faces belong to the shared scene. Left in place they would spoil
        // the next test's picture comparison and its count of preview faces.
        if (auto* scene = vtl::visual::Scene::Get()) {
            scene->removePolylines();
            scene->removePreviewFaces();
        }
    }

    std::vector<std::string> reported;
    QMetaObject::Connection events;
    static inline QQuickWindow* window = nullptr;
    static inline QObject* owner = nullptr;
    static inline bool opened = false;
};

// The layered page opened from the ribbon with the block's body picked in
// the object tree; Generate and Preview start off and turn on with the pick.
void openLayeredWithBody(unsigned& reserved, QObject*& model)
{
    // Model and id go back through references, because a function using ASSERT must return void.
    model = openAdditivePage(QStringLiteral("Layered Additive Manufacture"),
                             QStringLiteral("Create Layered Additive Manufacture Operation"),
                             QStringLiteral("layeredAdditiveMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewLayers"));
    ASSERT_TRUE(generate && preview);
    EXPECT_FALSE(generate->isEnabled()) << "no build body yet";
    EXPECT_FALSE(preview->isEnabled());
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("Block")));
    // The row is clicked without switching on the page's input first; on this page the picker is
    // already on when it opens.
    ASSERT_TRUE(ClickText(QStringLiteral("Block_body")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return model->property("buildBodyName").toString() == QStringLiteral("Block_body"); }, 3000));
    // Both buttons are waited for together, since they follow the model only after the pick has
    // been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled() && preview->isEnabled(); }, 3000));
}

// Wall width 2, containment offset 2.5, layers 20 high and walls only, so
// that the layers stay few, typed and picked as a user does.
void enterWalls(QQuickWindow* dialog, QObject* model)
{
    // The offset has to be at least 2.1 for a wall of 2, so 2.5 passes. On return the page is
    // ready for Preview or Generate, given a build body.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog, QStringLiteral("wallWidth"), QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog, QStringLiteral("containmentOffset"), QStringLiteral("2.5")));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog, QStringLiteral("layerThickness"), QStringLiteral("20")));
    QQuickItem* infill = FindByObjectName(QStringLiteral("infillPattern"));
    ASSERT_NE(infill, nullptr);
    // The list has to be scrolled into view first, as a click on a covered spot would hit
    // something else.
    ASSERT_TRUE(scrollTo(dialog, infill));
    ASSERT_TRUE(ClickItem(infill));
    ASSERT_TRUE(ClickText(QStringLiteral("None")));
    // This 4 is the property's own value and not the code kept in a record, where no fill is 5 and
    // 4 names no pattern.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("infillPattern").toInt() == 4; }, 2000));
}

// A new layered page takes the settings its last page had in the process:
// the widths' warning of a first page shows in a suite of its own.
class AdditiveFirstPageWindowTest : public AdditiveWindowTest
{
};

TEST_F(AdditiveFirstPageWindowTest, LayeredPageWarnsOnceThenPreviewsLayers)
{
    unsigned reserved = 0;
    QObject* model = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLayeredWithBody(reserved, model));
    QQuickWindow* dialog = actionDialog();
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewLayers"));
    // The camera is set before the first picture and left alone afterwards, so the two pictures
    // compared at the end show the same view.
    focusBlock();
    const QImage before = shot(QStringLiteral("process_layered_additive_picked"));

    // The first preview tells what is wrong with the widths, once.
    ASSERT_TRUE(scrollTo(dialog, preview));
    // No width has been typed yet, so the check runs on the values the page opened with and is
    // expected to refuse the wall width first.
    ASSERT_TRUE(ClickItem(preview));
    QQuickItem* warning = FindByObjectName(QStringLiteral("layeredWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return warning->isVisible(); }, 3000));
    EXPECT_TRUE(warning->property("text").toString().startsWith(QStringLiteral("Wall Width must be greater than 0")));
    EXPECT_FALSE(model->property("wallWidthValid").toBool());
    // Counts this id alone, so other events would not disturb it. Exactly one means that the
    // failed preview reported once and not a second time for the same click.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "11001"), 1);
    Screenshot(QStringLiteral("process_layered_additive_warning"), dialog);

    ASSERT_NO_FATAL_FAILURE(enterWalls(dialog, model));
    EXPECT_FALSE(warning->isVisible()) << "a new width clears the warning";
    ASSERT_TRUE(scrollTo(dialog, preview));
    ASSERT_TRUE(ClickItem(preview));
    EXPECT_FALSE(warning->isVisible());
    // Still one in total: neither typing the widths nor the second preview added a report.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "11001"), 1);
    const QImage layers = shot(QStringLiteral("process_layered_additive_preview"));
    // The count covers every fourth pixel, so 200 stands for roughly 800 changed pixels on the
    // screen.
    EXPECT_GT(changedPixels(before, layers), 200) << "the layers are drawn round the block";
    Screenshot(QStringLiteral("process_layered_additive_pane"), dialog);
}

// An offset exactly 0.1 above the wall is what the pane asks for: typed as
// 0.20 and 0.30 it previews; 0.29 is refused.
TEST_F(AdditiveWindowTest, LayeredPageTakesAnOffsetJustOneTenthAboveTheWall)
{
    unsigned reserved = 0;
    QObject* model = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLayeredWithBody(reserved, model));
    QQuickWindow* dialog = actionDialog();
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewLayers"));
    ASSERT_NE(preview, nullptr);
    // This fills in the layer thickness and the infill as well; the two widths are then
    // overwritten with the values under test.
    ASSERT_NO_FATAL_FAILURE(enterWalls(dialog, model));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog, QStringLiteral("wallWidth"), QStringLiteral("0.20")));
    // With the wall at 0.20 the smallest offset allowed is 0.30, so 0.29 misses it by one
    // hundredth.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog, QStringLiteral("containmentOffset"), QStringLiteral("0.29")));
    ASSERT_TRUE(scrollTo(dialog, preview));
    ASSERT_TRUE(ClickItem(preview));
    QQuickItem* warning = nullptr;
    // The item is looked up anew on each try, as it may not exist before the first warning. The
    // lambda writes to the outer variable, which the lines below go on using.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        warning = FindByObjectName(QStringLiteral("layeredWarning"));
        return warning && warning->isVisible();
    }, 3000)) << "0.29 is below the boundary";
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(model->property("containmentOffsetValid").toBool());
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "11001"), 1);

    ASSERT_NO_FATAL_FAILURE(typeInto(dialog, QStringLiteral("containmentOffset"), QStringLiteral("0.30")));
    ASSERT_TRUE(scrollTo(dialog, preview));
    ASSERT_TRUE(ClickItem(preview));
    // There is no event to wait for when nothing should happen, so a few frames are let pass to
    // give a wrong warning time to show.
    korvelle::test::Settle(6);
    EXPECT_FALSE(warning->isVisible()) << warning->property("text").toString().toStdString();
    EXPECT_TRUE(model->property("containmentOffsetValid").toBool());
    // The single report is the one for 0.29; had the boundary been refused, there would be two.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "11001"), 1) << "the boundary itself passes";
    Screenshot(QStringLiteral("process_layered_additive_boundary"), dialog);
}

TEST_F(AdditiveWindowTest, LayeredPageGeneratesTheOperationInOneStep)
{
    unsigned reserved = 0;
    QObject* model = nullptr;
    ASSERT_NO_FATAL_FAILURE(openLayeredWithBody(reserved, model));
    QQuickWindow* dialog = actionDialog();
    ASSERT_NO_FATAL_FAILURE(enterWalls(dialog, model));
    auto* commands = vtl::CommandManager::inst();
    // The place in the undo history is noted before the click, so the comparison below counts only
    // what Generate pushes.
    const int step = commands->index();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("generateButton"))));
    // A refused value is reported at once: the generation's long wait is not run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists(reserved) || !reported.empty(); }, 200000));
    // When this fails, the wait above ended because something was reported, so front() has an
    // element to read.
    ASSERT_TRUE(sdf::SdfManager::Exists(reserved)) << "reported " << reported.front();
    // One step means that a single undo takes back everything the generation made.
    EXPECT_EQ(commands->index(), step + 1) << "one undo step";
    auto* operation = sdf::SdfManager::Get<vtl::task::Operation>(reserved);
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(operation->getElement()->exists("process_layeredadditive"));
    EXPECT_TRUE(reported.empty()) << "valid widths report nothing";
    // The dialog is expected to close by itself after a successful run; nothing here clicks it
    // away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    focusBlock();
    Screenshot(QStringLiteral("process_layered_additive_generated"));
}

TEST_F(AdditiveWindowTest, ThinWallWithABottomAndTwoSidesPreviewsItsMidSurface)
{
    unsigned reserved = 0;
    QObject* model = openAdditivePage(QStringLiteral("Additive Thin Wall Manufacture"),
                                      QStringLiteral("Create Additive Thin Wall Manufacture Operation"),
                                      QStringLiteral("additiveThinWallMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewMidSurface"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isEnabled());
    // The kind makes no paths, which the page says before anything is picked.
    const QString noPaths =
        QStringLiteral("Thin-wall operations make no paths; Preview shows the wall's mid-surface.");
    QQuickItem* note = FindByObjectName(QStringLiteral("thinWallNoPaths"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString(), noPaths);

    // The faces are found by their outward direction, because their numbers depend on how the
    // shape was built.
    const unsigned bottom = planarFace(gp_Dir(0, 0, -1));
    const unsigned front = planarFace(gp_Dir(0, -1, 0)), back = planarFace(gp_Dir(0, 1, 0));
    // A 0 from planarFace means not found, so this stops before a click is reported on a face that
    // doesn't exist.
    ASSERT_TRUE(bottom && front && back);
    // The bottom panel picks first; then the side panel's input takes over.
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, bottom, Qt::LeftButton, 0);
    QQuickItem* sides = FindByObjectName(QStringLiteral("sideGuideSurfaces"));
    // Both panels hold a "faceSelection", so the search is confined to the side panel.
    QQuickItem* sideInput = childNamed(childNamed(sides, QStringLiteral("faceSelection")), QStringLiteral("selectButton"));
    ASSERT_NE(sideInput, nullptr);
    ASSERT_TRUE(scrollTo(dialog, sideInput));
    ASSERT_TRUE(korvelle::test::FocusWindow(dialog));
    ASSERT_TRUE(ClickItem(sideInput));
    QObject* sideFaces = qvariant_cast<QObject*>(model->property("sideGuideFaceModel"));
    // The click has to take effect before the next faces are reported. Until the side panel is
    // active, they would still go to the bottom panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sideFaces->property("active").toBool(); }, 3000));
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, front, Qt::LeftButton, 0);
    emit vtl::gui::MouseHandler::Get()->faceClicked(Ids::blockBody, back, Qt::LeftButton, 0);
    QObject* bottoms = qvariant_cast<QObject*>(model->property("guideFaceModel"));
    // The bottom panel must stay at one face, which shows that the front and back clicks did not
    // reach it as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bottoms->property("faceCount").toUInt() == 1; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sideFaces->property("faceCount").toUInt() == 2; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isEnabled(); }, 3000));
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    EXPECT_FALSE(generate->isEnabled()) << "the faces give a preview, not paths";
    EXPECT_TRUE(tipShows(dialog, generate, noPaths));
    Screenshot(QStringLiteral("process_thin_wall_generate_tip"), dialog);

    ASSERT_TRUE(scrollTo(dialog, preview));
    ASSERT_TRUE(ClickItem(preview));
    // Exactly one face is expected, the mid-surface; those of earlier tests were removed in
    // TearDown.
    EXPECT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get()->getPreviewFaces().size() == 1; }, 5000));
    EXPECT_TRUE(model->property("warningText").toString().isEmpty())
        << model->property("warningText").toString().toStdString();
    Screenshot(QStringLiteral("process_thin_wall_preview"));
    Screenshot(QStringLiteral("process_thin_wall_pane"), dialog);
}

TEST_F(AdditiveWindowTest, ShellPageSaysItMakesNoPathsAndKeepsGenerateOff)
{
    unsigned reserved = 0;
    QObject* model = openAdditivePage(QStringLiteral("Additive Shell Manufacture"),
                                      QStringLiteral("Create Additive shell Manufacture Operation"),
                                      QStringLiteral("additiveShellMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    ASSERT_NE(generate, nullptr);
    EXPECT_FALSE(generate->isEnabled());
    const QString noPaths = QStringLiteral("Additive shell operations make no paths, so there is nothing to generate.");
    QQuickItem* note = FindByObjectName(QStringLiteral("shellNoPaths"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible()) << "said before anything is picked";
    EXPECT_EQ(note->property("text").toString(), noPaths);

    // The page's input is off until the user checks it; then a click on the
    // body in the object tree picks it, and Generate still stays off.
    QQuickItem* input = childNamed(FindByObjectName(QStringLiteral("buildBodyInput")), QStringLiteral("selectButton"));
    ASSERT_NE(input, nullptr);
    // The input's label serves as the prompt while nothing is picked and shows the body's name
    // afterwards.
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("Pick a body in the tree"));
    ASSERT_TRUE(korvelle::test::FocusWindow(dialog));
    ASSERT_TRUE(ClickItem(input));
    // The tree click below is only taken as a pick once the input is checked, so this state is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return input->property("checked").toBool(); }, 2000));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("Block")));
    ASSERT_TRUE(ClickText(QStringLiteral("Block_body")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return model->property("buildBodyName").toString() == QStringLiteral("Block_body"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return input->property("text").toString() == QStringLiteral("Block_body"); }, 2000));
    // Generate is off before and after the pick, so there is no change to wait for; the pause
    // gives it the chance to turn on wrongly.
    korvelle::test::Settle(4);
    EXPECT_FALSE(generate->isEnabled());
    EXPECT_TRUE(tipShows(dialog, generate, noPaths));
    Screenshot(QStringLiteral("process_additive_shell_pane"), dialog);

    // Clear gives the body up.
    ASSERT_TRUE(ClickItem(childNamed(FindByObjectName(QStringLiteral("buildBodyInput")), QStringLiteral("clearButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("buildBodyName").toString().isEmpty(); }, 2000));
    // Generate never ran, so the id set aside for the operation must still name no object.
    EXPECT_FALSE(sdf::SdfManager::Exists(reserved));
}

TEST_F(AdditiveWindowTest, LayeredPageSaysAnStlBodyHasNoCadFacesAndKeepsPreviewAndGenerateOff)
{
    const unsigned bowl = importStlBowl();
    unsigned reserved = 0;
    QObject* model = openAdditivePage(QStringLiteral("Layered Additive Manufacture"),
                                      QStringLiteral("Create Layered Additive Manufacture Operation"),
                                      QStringLiteral("layeredAdditiveMfgPane"), reserved);
    ASSERT_NE(model, nullptr);
    QQuickWindow* dialog = actionDialog();
    QQuickItem* generate = FindByObjectName(QStringLiteral("generateButton"));
    QQuickItem* preview = FindByObjectName(QStringLiteral("previewLayers"));
    ASSERT_TRUE(generate && preview);
    // Null is the right answer at this point: the text has no item while there is no problem to
    // tell.
    EXPECT_EQ(korvelle::test::FindByObjectNameNow(QStringLiteral("buildBodyProblem")), nullptr) << "nothing to say yet";

    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("bowl_1")));
    ASSERT_TRUE(ClickText(QStringLiteral("Body")));
    // Either sign of the pick is enough, the id of the imported body or its name "Body".
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("buildBodyId").toUInt() == bowl
                                             || model->property("buildBodyName").toString() == QStringLiteral("Body"); },
                                3000));
    QQuickItem* problem = nullptr;
    // The lambda assigns and tests in one go, so problem holds the item once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (problem = FindByObjectName(QStringLiteral("buildBodyProblem"))); },
                                3000));
    const QString said = problem->property("text").toString();
    // "bowl_1" is the part's name, though the row clicked was its body.
    const QString noFaces = QStringLiteral("bowl_1 is a mesh read from STL and has no CAD faces.");
    EXPECT_TRUE(said.startsWith(noFaces)) << said.toStdString();
    ASSERT_TRUE(scrollTo(dialog, problem));
    Screenshot(QStringLiteral("process_layered_additive_stl_words"), dialog);
    korvelle::test::Settle(4);
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(generate->isEnabled());
    // The tip has to read exactly this sentence, while the text on the page may go on after it.
    EXPECT_TRUE(tipShows(dialog, generate, noFaces));
    ASSERT_TRUE(scrollTo(dialog, preview));
    // The tip has to show on a disabled button too, which is the very state that needs explaining.
    EXPECT_TRUE(tipShows(dialog, preview, noFaces));
    Screenshot(QStringLiteral("process_layered_additive_stl_body"), dialog);

    // A body with CAD faces turns both on and the words go.
    ASSERT_TRUE(korvelle::test::ExpandTreeRow(QStringLiteral("Block")));
    ASSERT_TRUE(ClickText(QStringLiteral("Block_body")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return generate->isEnabled() && preview->isEnabled(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !problem->isVisible(); }, 3000));

    // One picker at a time: the guide surfaces' turns the build body's off,
    // and the body stays.
    QQuickItem* bodyInput = FindByObjectName(QStringLiteral("buildBodyInput"));
    // Searched below the guide panel, since the name "faceSelection" is not unique to one panel.
    QQuickItem* guide = childNamed(FindByObjectName(QStringLiteral("guideSurfaces")), QStringLiteral("faceSelection"));
    ASSERT_TRUE(bodyInput && guide);
    // The build body's picker is still on from the opening of the page; the check is needed for
    // the switch below to mean anything.
    EXPECT_TRUE(bodyInput->property("checked").toBool());
    // The pane was scrolled down to the preview button before, and scrollTo can only go further
    // down.
    ASSERT_TRUE(scrollUpTo(dialog, guide));
    ASSERT_TRUE(ClickItem(guide));
    EXPECT_TRUE(QTest::qWaitFor([&] { return guide->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(bodyInput->property("checked").toBool()) << "the guide surfaces' picker turned the body's off";
    // Handing over the picker must not touch the body already chosen with it.
    EXPECT_EQ(model->property("buildBodyName").toString(), QStringLiteral("Block_body"));
    Screenshot(QStringLiteral("process_layered_additive_guide_picker"), dialog);
}

} // namespace additivewindow
