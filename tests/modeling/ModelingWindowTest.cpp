// The Modeling tool group in the real main window: its bar, the menus of
// the host's tool actions, every part-primitive pane, and devices, robots
// and tools defined in the mechanism pane, driven with the mouse on a new
// station.
#include "ModelingWindowFixture.h"

#include "support/QuickItems.h"
#include "support/CameraFlight.h"
#include "support/ViewClick.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"

#include "plugins/modeling/MechanismManager.h"

#include "controller/ControllerInterface.h"
#include "controller/Manager.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Body.h"
#include "layout/Device.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "rob/ToolData.h"
#include "physics/World.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "sdformat/Element.h"
#include "station/Manager.h"
#include "station/Uri.h"
#include "task/DataItem.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "visual/PreviewVisualsHelper.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;

using modelingtest::actionDialog;

// The id of the newest object of that kind and name; 0 when there is none.
template <typename T>
unsigned objectNamed(const std::string& name)
{
    // The type has to match as well as the name, and the highest id wins, so a tool and a device
    // of one name are told apart.
    return modelingtest::named<T>(name);
}

unsigned partNamed(const std::string& name)
{
    return modelingtest::named<vtl::layout::Part>(name);
}

std::filesystem::path dataFile(const std::string& name)
{
    // Used to look for the files that a body keeps in the station's data folder, such as
    // Body_<id>.brep.
    return vtl::UriToFilePath("station://data/" + name);
}

QQuickItem* pane()
{
    // One dialog window serves pane after pane, so its pane is read anew after each opening. It is
    // null as long as the dialog has none.
    QQuickWindow* dialog = actionDialog();
    return dialog ? dialog->property("pane").value<QQuickItem*>() : nullptr;
}

// Opens a pane from the menu of a Modeling button; the pane once shown.
QQuickItem* openFromMenu(const QString& button, const QString& entry)
{
    // Under load a click can land while the last dialog is still closing and open no menu: clicked again
    // until the entry shows.
    QQuickItem* tool = FindByObjectName(button);
    bool shown = false;
    // At most three clicks. FindShown gives the entry time to appear after each one, so a slow
    // menu is not clicked shut by the next attempt.
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        if (!ClickItem(tool))
            return nullptr;
        shown = FindShown(entry) != nullptr;
    }
    if (!shown || !ClickText(entry))
        return nullptr;
    QQuickWindow* dialog = actionDialog();
    // This waits for a visible dialog with a pane in it but does not look at the title; a test
    // that cares which pane came up checks that itself.
    if (!dialog || !QTest::qWaitFor([&] { return dialog->isVisible() && pane() != nullptr; }, 5000))
        return nullptr;
    return pane();
}

void setPoint(const QString& objectName, const QVector3D& point)
{
    // The point goes in through the input's own setPos function and not by typing; typePoint below
    // is the one that types. A failed assertion ends just this helper, and the calling test goes
    // on.
    QQuickItem* input = FindByObjectName(objectName);
    ASSERT_NE(input, nullptr) << objectName.toStdString();
    QMetaObject::invokeMethod(input, "setPos", Q_ARG(QVariant, QVariant::fromValue(point)));
}

// The alignment row of the pose editor of that name.
QQuickItem* alignmentRowOf(const QString& editor)
{
    QQuickItem* pose = FindByObjectName(editor);
    // Several pose editors have an alignment row of this same object name, so the search is kept
    // below the one editor asked for.
    return pose ? pose->findChild<QQuickItem*>(QStringLiteral("alignmentObjInput")) : nullptr;
}

// Near-black pixels in a band across the middle of `bar`, just beside it on
// either side: where a horizontal label of a narrow upright bar reaches out.
int darkPixelsBeside(QQuickWindow* window, QQuickItem* bar)
{
    // The grabbed image is in device pixels while item positions are in logical ones; the ratio
    // converts between them when a pixel is read.
    const QImage image = window->grabWindow();
    const qreal ratio = window->devicePixelRatio();
    const QRectF rect(bar->mapToScene(QPointF(0, 0)), QSizeF(bar->width(), bar->height()));
    int count = 0;
    // The band is 13 rows high and covers 3 to 25 pixels outside each edge, so at most 13 * 23 * 2
    // = 598 pixels can count. The first two pixels beside the bar are left out, which keeps its
    // own edge from counting.
    for (int y = int(rect.center().y()) - 6; y <= int(rect.center().y()) + 6; ++y)
        for (int dx = 3; dx <= 25; ++dx)
            for (const int x : {int(rect.left()) - dx, int(rect.right()) + dx}) {
                const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
                if (c.red() < 16 && c.green() < 16 && c.blue() < 16)
                    ++count;
            }
    return count;
}

void setNumber(const QString& objectName, double value)
{
    QQuickItem* input = FindByObjectName(objectName);
    ASSERT_NE(input, nullptr) << objectName.toStdString();
    // Setting the property runs whatever in the pane follows the value, without the keyboard
    // handling of the field. The object meant is the box inside a number input, hence the _box at
    // the end of the names passed.
    input->setProperty("value", value);
}

bool createEnabled()
{
    QQuickItem* button = FindByObjectName(QStringLiteral("createButton"));
    // A pane without a Create button yet counts as not enabled, so this can be polled while the
    // pane is still settling.
    return button && button->isEnabled();
}

std::string readFile(const std::filesystem::path& file)
{
    // Binary mode keeps the line ends as they are on disk, so two readings compare byte for byte.
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the task an operation whose path moves once to a new target with the
// task's own tool and work object.
void addPathWithOneMove(vtl::task::Task* task)
{
    // Each object gets its id from the shared generator before it is built, because the elements
    // refer to each other by id.
    auto next = [] { return sdf::SdfManager::GenerateNextId(); };
    const unsigned operationId = next();
    auto operationElement = task->getElement()->appendObject("operation", operationId, "Weld_1");
    operationElement->set("type", std::string("Generic"));
    operationElement->set("parent", 0u);
    // The type and parent are set before Create reads the element. The cast to a path operation is
    // not checked, so the type given above has to stay one that yields such an operation.
    auto* operation = static_cast<vtl::task::PathOperation*>(vtl::task::Operation::Create(operationElement));
    auto pathElement = task->getElement()->appendObject("path", next(), "Weld_1_path");
    // The path belongs to the task's element like the operation does and is tied to the operation
    // by this parent id, not by nesting.
    pathElement->set("parent", operationId);
    vtl::task::Path* path = operation->createPath(pathElement);
    vtl::rob::RobTarget value;
    value.pos = {300, 0, 500};
    auto* target = vtl::task::RobTargetDataItem::Build(task, next(), value, "seam1");
    auto* speed = vtl::task::SpeedDataItem::Build(task, next(), vtl::rob::SpeedData(300, 500, 5000, 1000), "speed1");
    // The zone is not built here but taken from the data items the task already has. The id stays
    // 0 when none of them is called z10.
    unsigned zone = 0;
    for (const vtl::task::DataItem* item : task->getDataItems())
        if (item->getName() == "z10")
            zone = item->getId();
    auto move = path->getElement()->appendObject("instruction", next(), "MoveL");
    // The instruction's arguments hold ids of data items, not names, so the target and the speed
    // must have been built by now.
    for (const auto& [arg, id] : std::vector<std::pair<std::string, unsigned>>{{"topoint", target->getId()},
                                                                                {"speed", speed->getId()},
                                                                                {"zone", zone},
                                                                                {"tool", task->getTool0()->getId()},
                                                                                {"wobj", task->getWobj0()->getId()}})
        move->appendObject("argument", next(), arg)->set("value", id);
    // Appending the instruction put it into the path's element at once. It is taken out again so
    // that createInstruction receives it detached and places it at position 0 itself.
    move->removeFromParent();
    path->createInstruction(0, move);
}

class ModelingWindowTest : public modelingtest::ModelingWindow
{
protected:
    // The window and the station are opened once for the whole suite. Tests therefore inherit the
    // undo stack and the parts of earlier ones, which is why they compare with counts read
    // beforehand or start a station of their own.
    static void SetUpTestSuite() { OpenStation(QStringLiteral("Cell")); }
};

TEST_F(ModelingWindowTest, BoxFromTheSolidMenuWithUndoAndRedo)
{
    QQuickItem* bar = FindByObjectName(QStringLiteral("modelingMenuBar"));
    ASSERT_NE(bar, nullptr);
    // The number of tools in the bar is fixed here, so adding or removing a tool means changing
    // it.
    EXPECT_EQ(bar->property("toolCount").toInt(), 15);
    Screenshot(QStringLiteral("modeling_bar"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createSolid"))));
    ASSERT_NE(FindShown(QStringLiteral("Sphere")), nullptr) << "the solid menu lists the solid panes";
    Screenshot(QStringLiteral("modeling_solid_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Box")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Box"; }, 5000));
    QQuickItem* name = FindByObjectName(QStringLiteral("partNameInput"));
    ASSERT_NE(name, nullptr);
    // Part_1 is free because this test is declared first and the suite's station has no parts yet.
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Part_1"));
    Screenshot(QStringLiteral("modeling_box_pane"), dialog);

    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return partNamed("Part_1") != 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    // The part, its body and the body's files come from one command, so a single undo below takes
    // them all away.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    const unsigned part = partNamed("Part_1");
    const auto* bodies = &sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies();
    ASSERT_EQ(bodies->size(), 1u);
    // The ids are kept, not the pointers: undo takes the part away, and redo is then checked to
    // bring back the same two ids through a new lookup.
    const unsigned body = bodies->front()->getId();
    // A body has two files, its shape in the brep file and its colour in the xml file. Undo and
    // redo must handle both.
    const auto brep = dataFile("Body_" + std::to_string(body) + ".brep");
    const auto colour = dataFile("Body_" + std::to_string(body) + ".xml");
    EXPECT_TRUE(std::filesystem::exists(brep));
    ASSERT_TRUE(std::filesystem::exists(colour));
    QFile colourFile(QString::fromStdString(colour.string()));
    ASSERT_TRUE(colourFile.open(QIODevice::ReadOnly));
    // The text is upper-cased before the search, so the check does not depend on how the hex
    // digits were written.
    EXPECT_TRUE(colourFile.readAll().toUpper().contains("#30DFF3"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    EXPECT_NE(FindShown(QStringLiteral("Part_1")), nullptr) << "the Layout tree shows the part";
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("modeling_box_created"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    // Nothing is waited for here: the part and its files must be gone by the time the click on
    // undo returns.
    EXPECT_EQ(partNamed("Part_1"), 0u);
    EXPECT_FALSE(std::filesystem::exists(brep));
    EXPECT_FALSE(std::filesystem::exists(colour));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    EXPECT_EQ(partNamed("Part_1"), part);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId(), body);
    EXPECT_TRUE(std::filesystem::exists(brep));
    EXPECT_TRUE(std::filesystem::exists(colour));
    // The button that opened the Layout view is pressed once more at the end, as the next test
    // works in this same window.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
}

TEST_F(ModelingWindowTest, EveryPrimitivePaneShowsItsTitleAndCreatesAPart)
{
    // The fill function gives a pane the few inputs it needs before Create is enabled. The solids
    // need none, as their proposed sizes are already usable.
    struct Case {
        const char* button;
        const char* entry;
        const char* title;
        std::function<void()> fill;
    };
    // The inner function is kept in the table and runs later, so it copies the three names. The
    // points form a right angle at the origin: neither coinciding nor on one line, both of which
    // would keep Create disabled.
    auto three = [](const char* a, const char* b, const char* c) {
        return [=] {
            setPoint(a, QVector3D(0, 0, 0));
            setPoint(b, QVector3D(100, 0, 0));
            setPoint(c, QVector3D(0, 100, 0));
        };
    };
    auto listed = [] {
        // The pane is looked up when the function runs, not when the table is built, since no pane
        // is open at that moment.
        QQuickItem* p = pane();
        for (const QVector3D& v : {QVector3D(0, 0, 0), QVector3D(100, 0, 0), QVector3D(100, 100, 0)})
            QMetaObject::invokeMethod(p, "addPoint", Q_ARG(QVariant, QVariant::fromValue(v)));
    };
    const Case cases[] = {
        {"createSolid", "Box", "Create Box", [] {}},
        {"createSolid", "Cone", "Create Cone", [] {}},
        {"createSolid", "Cylinder", "Create Cylinder", [] {}},
        {"createSolid", "Sphere", "Create Sphere", [] {}},
        {"createCurve", "Line", "Create Line", [] { setPoint("endPoint", QVector3D(200, 0, 0)); }},
        {"createCurve", "Circle", "Create Circle", [] { setNumber("radiusInput_box", 80); }},
        {"createCurve", "Three-Point Circle", "Create Three-Point Circle", three("firstPoint", "secondPoint", "thirdPoint")},
        {"createCurve", "Arc", "Create Arc", three("startPoint", "midPoint", "endPoint")},
        {"createCurve", "Ellipse", "Create Ellipse",
         [] {
             setPoint("majorPoint", QVector3D(150, 0, 0));
             setNumber("minorRadiusInput_box", 60);
         }},
        {"createCurve", "Elliptical Arc", "Create Elliptical Arc",
         [] {
             setPoint("majorPoint", QVector3D(150, 0, 0));
             setPoint("minorPoint", QVector3D(0, 60, 0));
             setNumber("endAngleInput_box", 90);
         }},
        {"createCurve", "Rectangle", "Create Rectangle",
         [] {
             setNumber("lengthInput_box", 120);
             setNumber("widthInput_box", 80);
         }},
        {"createCurve", "Polygon", "Create Polygon",
         [] {
             setPoint("firstVertexPoint", QVector3D(100, 0, 0));
             setNumber("verticesInput_box", 6);
         }},
        {"createCurve", "Polyline", "Create Polyline", listed},
        {"createCurve", "Spline", "Create Spline", listed},
    };
    for (const Case& c : cases) {
        // The entry's name is added to the failure messages, which otherwise would not tell the
        // fourteen passes of the loop apart.
        SCOPED_TRACE(c.entry);
        QQuickItem* shown = openFromMenu(c.button, c.entry);
        ASSERT_NE(shown, nullptr);
        QQuickWindow* dialog = actionDialog();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == c.title; }, 5000))
            << dialog->property("title").toString().toStdString();
        // The proposed name moves on with each part made, so it is read from the pane and not
        // assumed. It must be read before Create, which closes the pane.
        const std::string name = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
        c.fill();
        ASSERT_TRUE(QTest::qWaitFor(createEnabled, 3000));
        korvelle::test::Settle(2);
        // Spaces and hyphens are dropped for the file name: "Three-Point Circle" is saved as
        // modeling_pane_ThreePointCircle.
        Screenshot(QStringLiteral("modeling_pane_") + QString::fromLatin1(c.entry).remove(' ').remove('-'), dialog);
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return partNamed(name) != 0; }, 5000)) << name;
        // The next pass opens its pane in the same dialog, so this one has to be gone first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    }
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("modeling_all_primitives"));
}

TEST_F(ModelingWindowTest, PanesCheckTheirInputs)
{
    // Radius and diameter follow each other.
    ASSERT_NE(openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Cone")), nullptr);
    // Entering the diameter 200 must set the radius to 100 with no further action.
    setNumber(QStringLiteral("diameterInput_box"), 200);
    EXPECT_DOUBLE_EQ(FindByObjectName(QStringLiteral("radiusInput_box"))->property("value").toDouble(), 100);
    // A zero size has no solid: Create waits for positive sizes.
    setNumber(QStringLiteral("heightInput_box"), 0);
    EXPECT_FALSE(createEnabled());
    // The closing is not waited for. openFromMenu copes with a dialog that is still on its way out
    // by clicking the tool again.
    QMetaObject::invokeMethod(actionDialog(), "close");

    ASSERT_NE(openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Box")), nullptr);
    setNumber(QStringLiteral("lengthInput_box"), 0);
    EXPECT_FALSE(createEnabled());
    QMetaObject::invokeMethod(actionDialog(), "close");

    // Three points that coincide, then lie on one line.
    ASSERT_NE(openFromMenu(QStringLiteral("createCurve"), QStringLiteral("Three-Point Circle")), nullptr);
    // The first and third points are still at the origin, so two of the three coincide although
    // the second has moved away.
    setPoint(QStringLiteral("secondPoint"), QVector3D(10, 0, 0));
    QQuickItem* p = pane();
    EXPECT_EQ(p->property("warning").toString(), QStringLiteral("The points coincide."));
    // With x at 0, 10 and 20 the points are now distinct but all lie on the x axis, so the warning
    // changes from coinciding to collinear.
    setPoint(QStringLiteral("thirdPoint"), QVector3D(20, 0, 0));
    EXPECT_EQ(p->property("warning").toString(), QStringLiteral("The points are collinear."));
    EXPECT_FALSE(createEnabled());
    Screenshot(QStringLiteral("modeling_collinear_warning"), actionDialog());
    // Moving the third point 5 off the axis is enough to define a circle, and the warning clears.
    setPoint(QStringLiteral("thirdPoint"), QVector3D(20, 5, 0));
    EXPECT_EQ(p->property("warning").toString(), QString());
    QMetaObject::invokeMethod(actionDialog(), "close");

    // A closed polyline needs four points; a repeated point is refused.
    ASSERT_NE(openFromMenu(QStringLiteral("createCurve"), QStringLiteral("Polyline")), nullptr);
    p = pane();
    // The pane's function answers whether the point was taken. A function written in QML returns a
    // QVariant, so the result is received as one and then turned into a bool.
    auto add = [&](const QVector3D& v) {
        QVariant added;
        QMetaObject::invokeMethod(p, "addPoint", Q_RETURN_ARG(QVariant, added), Q_ARG(QVariant, QVariant::fromValue(v)));
        return added.toBool();
    };
    ASSERT_TRUE(add(QVector3D(0, 0, 0)));
    ASSERT_TRUE(add(QVector3D(50, 0, 0)));
    // This repeats the point just added. It is refused with a warning, and the list stays at two
    // points.
    EXPECT_FALSE(add(QVector3D(50, 0, 0)));
    EXPECT_EQ(p->property("warning").toString(), QStringLiteral("Added points should not be identical."));
    EXPECT_EQ(p->property("points").toList().size(), 2);
    ASSERT_TRUE(add(QVector3D(50, 50, 0)));
    // Three points are enough for an open polyline, so the checks that follow turn on the closed
    // setting alone.
    EXPECT_TRUE(createEnabled());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closedCurveBox"))));
    EXPECT_FALSE(createEnabled()) << "closed, three points are too few";
    ASSERT_TRUE(add(QVector3D(0, 50, 0)));
    EXPECT_TRUE(createEnabled());
    // The list counts from 0, so the fourth point is Point3, and its coordinates are shown with
    // one decimal.
    EXPECT_NE(FindShown(QStringLiteral("Point3  (0.0 50.0 0.0)")), nullptr);
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("modeling_polyline_pane"), actionDialog());
}

// Types a point into a point input's three fields, as a user does.
void typePoint(const QString& input, const QVector3D& point)
{
    // The three fields have the same object names in each point input, so they are searched below
    // the one input and not in the whole window.
    QQuickItem* xyz = FindByObjectName(input + QStringLiteral("_xyz"));
    ASSERT_NE(xyz, nullptr) << input.toStdString();
    const char* boxes[] = {"xBox", "yBox", "zBox"};
    for (int i = 0; i < 3; ++i) {
        QQuickItem* box = xyz->findChild<QQuickItem*>(QString::fromLatin1(boxes[i]));
        ASSERT_NE(box, nullptr) << boxes[i];
        // The coordinate is typed as short plain text, 600 and not 600.0, and a failure names the
        // field it happened in.
        ASSERT_TRUE(korvelle::test::TypeInto(box, QString::number(point[i]), true)) << boxes[i];
    }
}

TEST_F(ModelingWindowTest, TypedPointsAddedOneAfterAnotherKeepTheirOwnCoordinates)
{
    for (const char* entry : {"Polyline", "Spline"}) {
        SCOPED_TRACE(entry);
        QQuickItem* p = openFromMenu(QStringLiteral("createCurve"), QString::fromLatin1(entry));
        ASSERT_NE(p, nullptr);
        // The point entry is a framed group titled on its top edge, its field
        // and buttons inside the frame.
        QQuickItem* group = FindByObjectName(QStringLiteral("pointGroup"));
        ASSERT_NE(group, nullptr);
        // Searching outwards from the group stops at the group itself, which shows that the item
        // is the titled frame and not something inside one.
        EXPECT_EQ(testsupport::EnclosingOfType(group, "GroupRectangle"), group);
        QQuickItem* title = testsupport::FindItem(group, QStringLiteral("titleText"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("text").toString().toStdString(), "Add new point");
        for (const char* name : {"pointInput", "clearPointButton", "addPointButton"}) {
            QQuickItem* inside = FindByObjectName(QString::fromLatin1(name));
            ASSERT_NE(inside, nullptr) << name;
            // The item's rectangle is converted to the group's coordinates, so the test that
            // follows holds just when the whole item lies inside the frame.
            const QRectF box = inside->mapRectToItem(group, QRectF(0, 0, inside->width(), inside->height()));
            EXPECT_TRUE(QRectF(0, 0, group->width(), group->height()).contains(box)) << name;
        }
        typePoint(QStringLiteral("pointInput"), QVector3D(0, 600, 0));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPointButton"))));
        // The second point differs from the first in all three coordinates, so a field that kept
        // its former value or lost the typed one would show in the list.
        typePoint(QStringLiteral("pointInput"), QVector3D(200, 700, 100));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPointButton"))));
        korvelle::test::Settle(2);
        EXPECT_EQ(p->property("warning").toString(), QString());
        const QVariantList points = p->property("points").toList();
        ASSERT_EQ(points.size(), 2);
        // The typed numbers are whole and small enough to be exact as floats, so plain equality
        // will do.
        EXPECT_EQ(points.at(0).value<QVector3D>(), QVector3D(0, 600, 0));
        EXPECT_EQ(points.at(1).value<QVector3D>(), QVector3D(200, 700, 100));
        EXPECT_NE(FindShown(QStringLiteral("Point0  (0.0 600.0 0.0)")), nullptr);
        EXPECT_NE(FindShown(QStringLiteral("Point1  (200.0 700.0 100.0)")), nullptr);
        Screenshot(QStringLiteral("modeling_typed_points_") + QString::fromLatin1(entry), actionDialog());
        QMetaObject::invokeMethod(actionDialog(), "close");
        // The next entry opens in this same dialog, so the loop goes on once it is really closed.
        ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    }
}

TEST_F(ModelingWindowTest, ClearWaitsWhileAListedPointIsModified)
{
    for (const char* entry : {"Polyline", "Spline"}) {
        SCOPED_TRACE(entry);
        QQuickItem* p = openFromMenu(QStringLiteral("createCurve"), QString::fromLatin1(entry));
        ASSERT_NE(p, nullptr);
        typePoint(QStringLiteral("pointInput"), QVector3D(10, 0, 0));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPointButton"))));
        typePoint(QStringLiteral("pointInput"), QVector3D(20, 30, 0));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addPointButton"))));
        // Modify works on the selected row, so the point is clicked in the list first.
        ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Point0  (10.0 0.0 0.0)"))));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("modifyPointButton"))));
        ASSERT_TRUE(p->property("modifyingPoint").toBool());

        QQuickItem* clear = FindByObjectName(QStringLiteral("clearButton"));
        ASSERT_NE(clear, nullptr);
        EXPECT_FALSE(clear->isEnabled());
        // The button is disabled, and its tip has to say why, so the pointer rests on it without a
        // click.
        korvelle::test::HoverAt(actionDialog(), korvelle::test::Centre(clear));
        EXPECT_NE(korvelle::test::FindShownTip(QStringLiteral("Apply or cancel the point being modified first.")), nullptr);
        // The result of this click is not checked, as the button is meant to ignore it. The pause
        // after it gives a wrong reaction time to show before the points are counted.
        ClickItem(clear);
        korvelle::test::Settle(2);
        EXPECT_EQ(p->property("points").toList().size(), 2) << "a click on Clear while modifying empties nothing";
        EXPECT_TRUE(p->property("modifyingPoint").toBool());
        Screenshot(QStringLiteral("modeling_clear_while_modifying_") + QString::fromLatin1(entry), actionDialog());

        // Cancelled, Clear works again and the pane starts over.
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("cancelPointButton"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clear->isEnabled(); }, 3000));
        ASSERT_TRUE(ClickItem(clear));
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->property("points").toList().isEmpty(); }, 3000));
        EXPECT_FALSE(p->property("modifyingPoint").toBool());
        QMetaObject::invokeMethod(actionDialog(), "close");
        ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    }
}

TEST_F(ModelingWindowTest, PointsThatCoincideWhenOpenedOrClearedKeepCreateDisabled)
{
    // Opened and cleared, the three points all lie at the origin.
    const char* entries[] = {"Arc", "Three-Point Circle", "Elliptical Arc"};
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        QQuickItem* p = openFromMenu(QStringLiteral("createCurve"), QString::fromLatin1(entry));
        ASSERT_NE(p, nullptr);
        korvelle::test::Settle(2);
        EXPECT_EQ(p->property("warning").toString(), QStringLiteral("The points coincide."));
        EXPECT_FALSE(createEnabled());
        // The warning property alone would not prove that the user sees it, so its text is looked
        // for on the screen as well.
        EXPECT_NE(FindShown(QStringLiteral("The points coincide.")), nullptr);
        Screenshot(QStringLiteral("modeling_coinciding_") + QString::fromLatin1(entry).remove(' ').remove('-'),
                   actionDialog());
        // Clearing puts the points back at the origin, so the warning has to be there again at
        // once and Create must not become enabled in between.
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("clearButton"))));
        EXPECT_EQ(p->property("warning").toString(), QStringLiteral("The points coincide."));
        EXPECT_FALSE(createEnabled());
        QMetaObject::invokeMethod(actionDialog(), "close");
        ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    }
}

TEST_F(ModelingWindowTest, AToolsTipGivesWayToItsOwnMenu)
{
    QQuickItem* tool = FindByObjectName(QStringLiteral("createSolid"));
    ASSERT_NE(tool, nullptr);
    // The tip is the tool's title and its description on two lines, and the search compares the
    // whole text.
    const QString tip = QStringLiteral("Solid\nCreate a solid body such as box, cone, cylinder, etc");
    // Clicked at once, the pointer then resting on the tool over its tip's delay.
    ASSERT_TRUE(ClickItem(tool));
    // The second name limits the search to entries of the tool menu, so another item that happens
    // to read Box does not count.
    ASSERT_NE(FindShown(QStringLiteral("Box"), QStringLiteral("toolActionMenuItem")), nullptr);
    // This wait is meant to run out. The tip is looked for throughout the 1500 ms, without a
    // further wait inside each look, and finding it once fails the test.
    EXPECT_FALSE(QTest::qWaitFor([&] { return korvelle::test::FindShownNow(tip) != nullptr; }, 1500))
        << "the tip covers the menu";
    Screenshot(QStringLiteral("modeling_solid_menu"));
    // A press outside closes the menu.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("statusMessage"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !korvelle::test::FindShownNow(QStringLiteral("Box"), QStringLiteral("toolActionMenuItem")); }, 2000));
    // With its menu closed, the tool's tip shows again.
    QTest::mouseMove(korvelle::test::MainWindow(), korvelle::test::Centre(tool) + QPoint(1, 1));
    // The earlier absence proves something just because the tip does come up here, on the same
    // tool with the same text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return korvelle::test::FindShownNow(tip) != nullptr; }, 3000));
}

// The bar as the host lays it out: at the theme's margins, closed by the
// theme's separator line, titles hidden in the simple mode, each tool the
// host's tool action of its name; without a station it takes no clicks.
TEST_F(ModelingWindowTest, TheBarFollowsTheHostsThemeSimpleModeToolActionsAndStation)
{
    QQuickWindow* window = korvelle::test::MainWindow();
    // The theme and the bar's model are context properties of the host's QML, so they are reached
    // through the context of the window's content and not through a C++ class.
    QQmlContext* context = qmlContext(window->contentItem());
    ASSERT_NE(context, nullptr);
    QObject* theme = context->contextProperty(QStringLiteral("ui")).value<QObject*>();
    ASSERT_NE(theme, nullptr);
    QQuickItem* bar = FindByObjectName(QStringLiteral("modelingMenuBar"));
    QQuickItem* first = FindByObjectName(QStringLiteral("createAssembly"));
    QQuickItem* second = FindByObjectName(QStringLiteral("createPart"));
    ASSERT_TRUE(bar && first && second);
    // An undefined property would convert to 0, and a bar without margins would then pass the
    // comparisons. Their existence is checked first for that reason.
    ASSERT_TRUE(theme->property("menubarLeftMargin").isValid());
    ASSERT_TRUE(theme->property("menubarMargin").isValid());
    EXPECT_EQ(first->mapToItem(bar, QPointF(0, 0)).x(), theme->property("menubarLeftMargin").toInt());
    EXPECT_EQ(second->mapToItem(bar, QPointF(0, 0)).x() - first->mapToItem(bar, QPointF(first->width(), 0)).x(),
              theme->property("menubarMargin").toInt());
    korvelle::test::Settle(2);
    const QImage frame = window->grabWindow();
    // The point is the middle of the bar's last row of pixels, half a pixel above its lower edge,
    // scaled to the device pixels of the grabbed image.
    const QPointF foot = bar->mapToScene(QPointF(bar->width() / 2, bar->height() - 0.5)) * window->devicePixelRatio();
    const QColor line = theme->property("separateLineColor").value<QColor>();
    ASSERT_TRUE(line.isValid());
    EXPECT_EQ(frame.pixelColor(foot.toPoint()).rgb(), line.rgb());

    // The simple mode hides the titles under the icons, and brings them back.
    QObject* barModel = context->contextProperty(QStringLiteral("toolgroupBarModel")).value<QObject*>();
    ASSERT_NE(barModel, nullptr);
    // Counts the pixels in the title's strip that differ from the page colour. The pause first
    // lets a change of mode be drawn.
    const auto titlePixels = [&] {
        korvelle::test::Settle(2);
        const QImage shown = window->grabWindow();
        const QColor background = theme->property("titlePageColor").value<QColor>();
        // The title's two lines under the icon, clear of the bar's scroll bar.
        const QRectF below = first->mapRectToScene(QRectF(4, 38, first->width() - 8, 24));
        int count = 0;
        for (int y = int(below.top()); y < int(below.bottom()); ++y)
            for (int x = int(below.left()); x < int(below.right()); ++x)
                count += shown.pixelColor(QPointF(x, y).toPoint() * window->devicePixelRatio()).rgb() != background.rgb();
        return count;
    };
    EXPECT_GT(titlePixels(), 20) << "the title shows";
    barModel->setProperty("simpleMode", true);
    // Exactly 0 is asked for, so a single stray pixel of the title fails, while more than 20 is
    // taken as proof that text is there.
    EXPECT_EQ(titlePixels(), 0) << "no title in the simple mode";
    Screenshot(QStringLiteral("modeling_bar_simple"));
    barModel->setProperty("simpleMode", false);
    EXPECT_GT(titlePixels(), 20);

    // A tool action of the host, as a pane reaches it by name.
    QObject* tools = window->property("toolActions").value<QObject*>();
    ASSERT_NE(tools, nullptr);
    QVariant found;
    // The action is returned in a QVariant because the host's function is called by name through
    // QML; it is unpacked to a plain QObject next.
    ASSERT_TRUE(QMetaObject::invokeMethod(tools, "action", Q_RETURN_ARG(QVariant, found),
                                          Q_ARG(QVariant, QStringLiteral("createSolid"))));
    QObject* solid = found.value<QObject*>();
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->property("enabled").toBool());
    EXPECT_FALSE(solid->property("checkable").toBool());
    // The bar's button and the host's action must agree on being enabled, as the button stands for
    // that action.
    EXPECT_EQ(FindByObjectName(QStringLiteral("createSolid"))->isEnabled(), solid->property("enabled").toBool());
    // No button is clicked here, so the action is given the bar's button as its source before it
    // is triggered. The same menu must then open as from a click.
    tools->setProperty("actionSource", QVariant::fromValue<QObject*>(FindByObjectName(QStringLiteral("createSolid"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(solid, "trigger"));
    ASSERT_NE(FindShown(QStringLiteral("Box"), QStringLiteral("toolActionMenuItem")), nullptr);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("statusMessage"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !korvelle::test::FindShownNow(QStringLiteral("Box"), QStringLiteral("toolActionMenuItem")); }, 2000));

    // No station: the bar and its actions are off; the next station turns them on.
    ASSERT_TRUE(korvelle::test::CloseStationUnsaved());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isEnabled(); }, 2000));
    // The action fetched while a station was open is checked again here: it has to switch off
    // itself, not just the button that shows it.
    EXPECT_FALSE(solid->property("enabled").toBool());
    QTemporaryDir folder;
    // Besides the check below, this leaves a station open again for the tests that share the
    // window.
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.newStation"),
                                                       {QStringLiteral("Again"), folder.path(), false}),
              QVariant(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isEnabled() && solid->property("enabled").toBool(); }, 5000));
}

TEST_F(ModelingWindowTest, ALayoutMenuDismantlesAToolAsOneUndoStep)
{
    ASSERT_NE(openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Cylinder")), nullptr);
    // Earlier tests may have left parts in the station, so the name is read from the pane and not
    // assumed.
    const std::string name = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return partNamed(name) != 0; }, 5000));
    const unsigned part = partNamed(name);

    // A tool made of the part, as the mechanism definition compiles one.
    const unsigned tool = sdf::SdfManager::GenerateNextId();
    // The link needs an id of its own because the part will be parented to the link, not to the
    // tool.
    const unsigned link = sdf::SdfManager::GenerateNextId();
    const std::string xml = "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><tool id=\"" + std::to_string(tool) +
                            "\"><name>Gripper</name><pose>300 0 0 1 0 0 0</pose><link id=\"" + std::to_string(link) +
                            "\"><name>Base</name><child>" + std::to_string(part) + "</child></link></tool></station></sdf>";
    // The part's id stands in the link as its child, so building the tool takes over the part
    // already in the station and makes no second one.
    auto element = sdf::SDF::ReadSdfFromString(xml)->Root()->get("station")->get("tool");
    element->removeFromParent();
    plugin::modeling::MechanismManager::CreateMechanism(element);
    ASSERT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), link);

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    QQuickItem* row = FindShown(QStringLiteral("Gripper"));
    ASSERT_NE(row, nullptr) << "the Layout tree shows the tool";
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("modeling_tool_in_layout"));
    // Read after the tool was made, so the difference later on is the dismantling alone.
    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_NE(FindShown(QStringLiteral("Dismantle")), nullptr);
    Screenshot(QStringLiteral("modeling_layout_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Dismantle")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(tool); }, 5000));
    // A parent of 0 is the top level of the station: the part outlives the tool it belonged to.
    EXPECT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), 0u);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(sdf::SdfManager::Exists(tool));
    // Undo must restore the link under its former id too, or the part's parent would not match.
    EXPECT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), link);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
}


// ---- a mechanism defined in its pane

using Pose = vtl::rob::PoseTemplate<double>;

QQuickWindow* dialog(const char* name)
{
    return korvelle::test::ActionDialog(name);
}

QQuickItem* paneOf(QQuickWindow* window)
{
    return window ? window->property("pane").value<QQuickItem*>() : nullptr;
}

bool shows(QQuickWindow* window, const QString& title)
{
    // Visibility alone is not enough, as the same window may still show the pane before this one.
    // The title tells them apart, and the pane must be loaded before a test reaches into it.
    return QTest::qWaitFor([&] { return window->isVisible() && paneOf(window) && window->property("title") == title; },
                           5000);
}




// A part made in the solid pane of that entry, placed at `position`.
std::string makePart(const QString& entry, const QVector3D& position)
{
    // Any step that fails returns an empty name, so callers test for that once and need not follow
    // the single steps.
    if (!ClickItem(FindByObjectName(QStringLiteral("createSolid"))) || !ClickText(entry))
        return {};
    QQuickWindow* main = actionDialog();
    if (!QTest::qWaitFor([&] { return main->isVisible() && paneOf(main); }, 5000))
        return {};
    // The name must be read before Create is clicked, since the pane closes and the proposal moves
    // on.
    const std::string name = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
    QQuickItem* pose = FindByObjectName(QStringLiteral("poseEditor"));
    QMetaObject::invokeMethod(pose, "setPos", Q_ARG(QVariant, QVariant::fromValue(position)));
    if (!ClickItem(FindByObjectName(QStringLiteral("createButton"))))
        return {};
    // Success needs both the part in the station and the dialog closed, so that the caller can
    // open the next pane straight away.
    return QTest::qWaitFor([&] { return partNamed(name) != 0 && !main->isVisible(); }, 5000) ? name : std::string();
}

// A new station of its own, so that the layout tree shows only the parts a
// test makes.
bool freshStation(const QString& name)
{
    // One folder serves every call and lasts until the program ends, so each station made through
    // this helper needs a name of its own.
    static QTemporaryDir folder;
    return vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.newStation"), {name, folder.path(), false})
        == QVariant(true);
}

// A new station with a part of that solid at each place, and the mechanism
// pane opened on it: the parts' names and the proposed mechanism name.
void startDefinition(const QString& station, const QString& solid, const std::vector<QVector3D>& places,
                     std::vector<std::string>& parts, std::string& name)
{
    // The assertions need a function that returns nothing, so the results go out through the last
    // two parameters. They end just this function, and callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop their test as well.
    ASSERT_TRUE(freshStation(station));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    for (const QVector3D& place : places) {
        // The names are added in the order of the places, so parts[k] is the part at places[k].
        parts.push_back(makePart(solid, place));
        ASSERT_FALSE(parts.back().empty());
    }
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createMechanism"))));
    ASSERT_TRUE(shows(actionDialog(), QStringLiteral("Create Mechanism")));
    name = FindByObjectName(QStringLiteral("mechanismNameInput"))->property("text").toString().toStdString();
}

// Picks the mechanism type from the pane's list; under load a click can
// land before the list's popup is up, so it is tried again.
bool chooseType(const QString& entry)
{
    QQuickItem* list = FindByObjectName(QStringLiteral("mechanismTypeList"));
    // Success is judged by the text the list shows afterwards, not by the click, since a click can
    // be taken and still choose nothing.
    for (int attempt = 0; attempt < 3 && list; ++attempt) {
        if (ClickItem(list) && ClickText(entry)
            && QTest::qWaitFor([&] { return list->property("currentText").toString() == entry; }, 2000))
            return true;
    }
    return false;
}

// Pixels of the main window in a warm light brown, as burlywood lit from the
// side draws.
int warmPixels()
{
    // Every second pixel in both directions is read, so the result is about a quarter of the area.
    // It is meant for comparing two views and not as a size.
    const QImage image = korvelle::test::MainWindow()->grabWindow();
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Red must lead green by more than 15, and green lead blue by more than 20. Full
            // burlywood, 222, 184, 135, passes with leads of 38 and 49; greys fail because their
            // channels are equal.
            if (c.red() > 110 && c.red() > c.green() + 15 && c.green() > c.blue() + 20)
                ++count;
        }
    return count;
}

// The first shown item below `root` with that text, once one shows.
QQuickItem* findShownIn(QQuickItem* root, const QString& text)
{
    // The function calls itself, so it is held in a std::function that it captures by reference. A
    // hidden item ends the search of everything below it.
    std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
        if (!item->isVisible())
            return nullptr;
        // An item is tested before its children, so a row that has the text itself is returned
        // instead of the label inside it. Callers rely on this when they read a row's background
        // or look for its expander.
        if (item->property("text").toString() == text)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child))
                return found;
        return nullptr;
    };
    QQuickItem* item = nullptr;
    // The tree is searched again on each poll, because rows may be created or replaced while the
    // wait runs.
    return QTest::qWaitFor([&] { return (item = find(root)) != nullptr; }, 3000) ? item : nullptr;
}

// Clicks the item of the main window itself (its layout tree, say) with that
// text: the panes of the action dialogs may show it too.
bool clickInMainWindow(const QString& text)
{
    QQuickItem* item = findShownIn(korvelle::test::MainWindow()->contentItem(), text);
    return item && ClickItem(item);
}

// One link through the link pane: its part picked in the layout tree.
void defineLink(const QString& expectedName, const std::string& part)
{
    QQuickWindow* child = dialog("childActionDialog");
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createLinkButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Link")));
    // The pane proposes the names in order, so passing the expected one also checks that the
    // numbering goes on with each link.
    EXPECT_EQ(FindByObjectName(QStringLiteral("linkNameInput"))->property("text").toString(), expectedName);
    // Parts are picked from the layout tree while the link pane is open, so the tree has to be
    // showing before the click.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(clickInMainWindow(QString::fromStdString(part)));
    QQuickItem* list = FindByObjectName(QStringLiteral("addedComponents"));
    ASSERT_NE(list, nullptr);
    // The click on the tree reaches the pane's list through the selection, so the count is waited
    // for; OK depends on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, 3000));
    Screenshot(QStringLiteral("mechanism_link_") + expectedName, child);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("linkOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
}

TEST_F(ModelingWindowTest, DeviceFromTwoPartsWithAJoggedJointCompilesAsOneUndoStep)
{
    ASSERT_TRUE(freshStation(QStringLiteral("Mechanisms")));
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    const std::string box = makePart(QStringLiteral("Box"), QVector3D(0, 0, 0));
    ASSERT_FALSE(box.empty());
    const std::string cylinder = makePart(QStringLiteral("Cylinder"), QVector3D(0, 0, 100));
    ASSERT_FALSE(cylinder.empty());
    const unsigned boxId = partNamed(box);
    const unsigned cylinderId = partNamed(cylinder);
    // Both poses are kept, as jogging, releasing, compiling and undoing are each judged against
    // them.
    const Pose boxPose = vtl::physics::GetWorldPose(boxId);
    const Pose cylinderPose = vtl::physics::GetWorldPose(cylinderId);
    korvelle::test::Settle(8);
    // The window may have warm pixels of its own, so the link's colour is judged by the increase
    // over this count.
    const int warmBefore = warmPixels();

    QQuickWindow* main = actionDialog();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createMechanism"))));
    ASSERT_TRUE(shows(main, QStringLiteral("Create Mechanism")));
    EXPECT_EQ(FindByObjectName(QStringLiteral("mechanismNameInput"))->property("text").toString(),
              QStringLiteral("MyMechanism_1"));
    Screenshot(QStringLiteral("mechanism_pane_opened"), main);
    // The disabled compile button tells why when the pointer rests on it.
    QQuickItem* compile = FindByObjectName(QStringLiteral("compileMechanism"));
    ASSERT_FALSE(compile->isEnabled());
    // A disabled button cannot be clicked to learn the reason, so the pointer is just moved onto
    // it and the tip is looked for.
    QTest::mouseMove(main, korvelle::test::Centre(compile));
    EXPECT_NE(korvelle::test::FindShownStartingWith(QStringLiteral("Define two links or more")), nullptr);
    Screenshot(QStringLiteral("mechanism_compile_why"), main);

    ASSERT_TRUE(chooseType(QStringLiteral("Device")));
    // The pane opens set to a robot, and the property turns false once the chosen type has reached
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paneOf(main)->property("isRobot") == false; }, 3000));

    defineLink(QStringLiteral("L_1"), box);

    // The second link: the box is refused, the cylinder taken, removed from
    // the list and taken again.
    {
        QQuickWindow* child = dialog("childActionDialog");
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createLinkButton"))));
        ASSERT_TRUE(shows(child, QStringLiteral("Create Link")));
        QQuickItem* baseBox = FindByObjectName(QStringLiteral("setAsBaseLink"));
        ASSERT_NE(baseBox, nullptr);
        EXPECT_FALSE(baseBox->isEnabled()) << "L_1 is the base link";
        // The box already belongs to L_1. Picking it again must leave the list empty and OK
        // disabled, with a warning that names the link holding it.
        ASSERT_TRUE(clickInMainWindow(QString::fromStdString(box)));
        QQuickItem* warning = FindByObjectName(QStringLiteral("linkWarning"));
        ASSERT_NE(warning, nullptr) << "the warning shows";
        EXPECT_EQ(warning->property("text").toString(), QString::fromStdString(box) + " is already in L_1");
        EXPECT_FALSE(FindByObjectName(QStringLiteral("linkOk"))->isEnabled()) << "nothing picked yet";
        Screenshot(QStringLiteral("mechanism_link_refused"), child);
        ASSERT_TRUE(clickInMainWindow(QString::fromStdString(cylinder)));
        QQuickItem* list = FindByObjectName(QStringLiteral("addedComponents"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, 3000));
        QQuickItem* row = findShownIn(list, QString::fromStdString(cylinder));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(ClickItem(row));
        // Remove works on the selected row, which is why the row is clicked just before.
        ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("removeComponent")));
        EXPECT_EQ(list->property("count").toInt(), 0);
        // Listening leaves the view's pick mode as another pane left it; in
        // the part mode a click on it in the 3D view takes it again.
        auto* tools = vtl::gui::GeometryToolsModel::Get();
        // Edge is set as a mode the pane would not choose by itself, so the check after the click
        // shows that the pane left it alone.
        tools->setSelectMode(vtl::gui::GeometrySelectModel::Edge);
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("geometrySelectionInput"))));
        EXPECT_EQ(tools->getSelectMode(), vtl::gui::GeometrySelectModel::Edge);
        tools->setSelectMode(vtl::gui::GeometrySelectModel::Part);
        vtl::gui::StationDataModel::Get()->viewAll();
        // The pixel to click is worked out from the current view, so the camera must have stopped
        // first; a moving view would put another spot under the pointer.
        ASSERT_TRUE(korvelle::test::WaitForCameraAtRest());
        korvelle::test::Settle(8);
        QQuickItem* view = korvelle::test::StationViewArea();
        // The view is searched by body and not by part, so the id of the cylinder's body is passed
        // on.
        const unsigned cylinderBody = sdf::SdfManager::Get<vtl::layout::Part>(cylinderId)->getBodies().front()->getId();
        const QPointF onCylinder = korvelle::test::FacePixel(view, cylinderBody);
        // A negative position means that no pixel of the body was found, and there would be
        // nothing to click.
        ASSERT_GE(onCylinder.x(), 0) << "the cylinder shows in the view";
        ASSERT_TRUE(korvelle::test::ClickInView(view, onCylinder));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, 3000));
        EXPECT_NE(findShownIn(list, QString::fromStdString(cylinder)), nullptr);
        ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("linkOk")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
    }
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("mechanism_links_coloured"));
    EXPECT_GT(warmPixels(), warmBefore + 50) << "the second link draws in burlywood";

    // A revolute joint along x through the cylinder's foot, by two points.
    QQuickWindow* child = dialog("childActionDialog");
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createJointButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Joint")));
    EXPECT_EQ(FindByObjectName(QStringLiteral("jointNameInput"))->property("text").toString(), QStringLiteral("J_1"));
    // The line from (0, 0, 100) to (200, 0, 100) runs along x at the height where the cylinder was
    // placed, so turning about it tilts the cylinder visibly.
    setPoint(QStringLiteral("firstAxisPoint"), QVector3D(0, 0, 100));
    setPoint(QStringLiteral("secondAxisPoint"), QVector3D(200, 0, 100));
    auto* preview = vtl::visual::Scene::Get()->getPreviewedJointVisual();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 3000)) << "the axis shows";
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("mechanism_joint_axis"));
    Screenshot(QStringLiteral("mechanism_joint_pane"), child);

    // Jogging turns the cylinder about the axis; releasing puts it back.
    QQuickItem* slider = FindByObjectName(QStringLiteral("jogAxis"));
    ASSERT_NE(slider, nullptr);
    // The slider becomes enabled once the pane has a usable axis and links, so the drag waits for
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isEnabled(); }, 3000));
    const QPoint centre = korvelle::test::Centre(slider);
    QTest::mousePress(child, Qt::LeftButton, {}, centre);
    // The pointer travels 60 pixels in 12 steps of 5, with a short delay for each, so the slider
    // sees a real drag and not a single jump.
    for (int dx = 5; dx <= 60; dx += 5)
        QTest::mouseMove(child, centre + QPoint(dx, 0), 10);
    // isApprox compares with a tolerance, so this turns true for a real movement and not for
    // rounding noise.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vtl::physics::GetWorldPose(cylinderId).isApprox(cylinderPose); }, 3000))
        << "the child link turns";
    EXPECT_TRUE(vtl::physics::GetWorldPose(boxId).isApprox(boxPose)) << "the parent link stays";
    korvelle::test::Settle(6);
    Screenshot(QStringLiteral("mechanism_joint_jogged"));
    // Released where the drag ended, so the release itself adds no movement.
    QTest::mouseRelease(child, Qt::LeftButton, {}, centre + QPoint(60, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return vtl::physics::GetWorldPose(cylinderId).isApprox(cylinderPose); }, 3000))
        << "release puts it back";
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("jointOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
    Screenshot(QStringLiteral("mechanism_tree_complete"), main);

    // Compiling builds the device, puts the parts under links and changes their material. The
    // count has to grow by just one for all of it.
    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("compileMechanism")));
    ASSERT_TRUE(QTest::qWaitFor([] { return objectNamed<vtl::layout::Device>("MyMechanism_1") != 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    const unsigned device = objectNamed<vtl::layout::Device>("MyMechanism_1");
    auto* boxPart = sdf::SdfManager::Get<vtl::layout::Part>(boxId);
    auto* cylinderPart = sdf::SdfManager::Get<vtl::layout::Part>(cylinderId);
    // The parent of a part is its link, so two parts in different links must have different
    // parents, both other than 0.
    EXPECT_NE(boxPart->getObjParentId(), 0u);
    EXPECT_NE(cylinderPart->getObjParentId(), boxPart->getObjParentId()) << "each part under its own link";
    for (auto* part : {boxPart, cylinderPart})
        for (const auto& body : part->getBodies())
            EXPECT_EQ(body->getMaterialName(), "Mechanism");
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    EXPECT_NE(FindShown(QStringLiteral("MyMechanism_1")), nullptr) << "the Layout tree shows the device";
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("mechanism_device_compiled"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_FALSE(sdf::SdfManager::Exists(device));
    // Undo removes the device but not the parts, so the pointers fetched after compiling are still
    // good here.
    EXPECT_EQ(boxPart->getObjParentId(), 0u);
    EXPECT_EQ(cylinderPart->getObjParentId(), 0u);
    EXPECT_TRUE(vtl::physics::GetWorldPose(boxId).isApprox(boxPose));
    EXPECT_TRUE(vtl::physics::GetWorldPose(cylinderId).isApprox(cylinderPose));
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("mechanism_device_undone"));

    // Modify Mechanism takes the device apart for editing; Close puts it back.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    // Redo brings the device back under its former id, which the rest of the test goes on using.
    ASSERT_TRUE(sdf::SdfManager::Exists(device));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    QQuickItem* deviceRow = FindShown(QStringLiteral("MyMechanism_1"));
    ASSERT_NE(deviceRow, nullptr);
    ASSERT_TRUE(ClickItem(deviceRow, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Modify Mechanism")));
    ASSERT_TRUE(shows(main, QStringLiteral("Modify Mechanism")));
    EXPECT_FALSE(sdf::SdfManager::Exists(device)) << "apart while it is edited";
    EXPECT_EQ(boxPart->getObjParentId(), 0u);
    QObject* definition = nullptr;
    // The model is found by its class name because the class in the plug-in is a different copy
    // from the one this test could name, so a typed search would not match.
    for (QObject* object : paneOf(main)->findChildren<QObject*>())
        if (QByteArray(object->metaObject()->className()) == "plugin::modeling::CreateMechanismModel")
            definition = object;
    ASSERT_NE(definition, nullptr);
    uint joints = 0;
    // The return type given must be the method's own; when the call does not match, it fails and
    // the number stays 0.
    QMetaObject::invokeMethod(definition, "getNumOfJoints", Q_RETURN_ARG(uint, joints));
    EXPECT_EQ(joints, 1u) << "the joint is read back";
    // Opening the pane must rebuild links and joint from the device, so that it can be compiled
    // again with nothing added.
    EXPECT_TRUE(definition->property("allComponentsCreated").toBool());
    // Read after the device was taken apart, so that step is already counted and Close may add one
    // more.
    const int editing = vtl::CommandManager::inst()->count();

    // A device frame: named Frame_1, on a link of the device.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("createFrameButton")));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Device Frame")));
    // The frame's name is a proposal too, numbered from 1 because the device has no frame yet.
    EXPECT_EQ(FindByObjectName(QStringLiteral("frameNameInput"))->property("text").toString(), QStringLiteral("Frame_1"));
    QQuickItem* frameAlignment = alignmentRowOf(QStringLiteral("framePoseEditor"));
    ASSERT_NE(frameAlignment, nullptr);
    EXPECT_TRUE(frameAlignment->isVisible()) << "the frame's pose editor offers its alignment row";
    Screenshot(QStringLiteral("mechanism_frame_pane"), child);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("frameOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
    EXPECT_NE(FindShown(QStringLiteral("Frame_1")), nullptr);
    Screenshot(QStringLiteral("mechanism_modify_pane"), main);

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closeMechanism"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists(device); }, 5000)) << "put back on Close";
    EXPECT_EQ(vtl::CommandManager::inst()->count(), editing + 1) << "taken apart and put back: two commands";
    EXPECT_NE(boxPart->getObjParentId(), 0u);
    // Errors in the QML do not stop the panes from working, so the warnings collected during the
    // test are checked at the end.
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The definition model of the pane the dialog shows, reached by its class
// name: the plug-in's copy of the class is not the test's.
QObject* definitionOf(QQuickWindow* window)
{
    for (QObject* object : paneOf(window)->findChildren<QObject*>())
        if (QByteArray(object->metaObject()->className()) == "plugin::modeling::CreateMechanismModel")
            return object;
    return nullptr;
}

uint callUint(QObject* object, const char* method)
{
    uint value = 0;
    // A call that fails leaves the value at 0, so a count that should be above 0 also checks that
    // the method was found.
    QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(uint, value));
    return value;
}

// Removing a link takes its own colour off its part and leaves the other
// links in the colours they were given.
TEST_F(ModelingWindowTest, RemovingALinkLeavesTheOtherLinksInTheirColours)
{
    std::vector<std::string> parts;
    std::string name;
    // A failed assertion inside the helper would end the helper alone; the wrapper ends this test
    // too, before it uses names that were not filled in.
    ASSERT_NO_FATAL_FAILURE(startDefinition(QStringLiteral("LinkColours"), QStringLiteral("Box"),
                                            {{0, 0, 0}, {0, 0, 300}}, parts, name));
    QQuickWindow* main = actionDialog();
    ASSERT_TRUE(chooseType(QStringLiteral("Device")));
    defineLink(QStringLiteral("L_1"), parts[0]);
    defineLink(QStringLiteral("L_2"), parts[1]);
    // The whole scene is brought into view so that the second box, 300 above the first, is in the
    // picture for both counts.
    vtl::gui::StationDataModel::Get()->viewAll();
    ASSERT_TRUE(korvelle::test::WaitForCameraAtRest());
    korvelle::test::Settle(8);
    const int warm = warmPixels();
    // The later check compares with half of this count, which proves something just when the count
    // is clearly above the background.
    ASSERT_GT(warm, 50) << "L_2 draws in burlywood";

    QQuickItem* firstLink = findShownIn(main->contentItem(), QStringLiteral("L_1 (BaseLink)"));
    ASSERT_NE(firstLink, nullptr);
    ASSERT_TRUE(ClickItem(firstLink, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Remove Link")));
    // Removing a link asks first, so the message box has to be there before Yes is clicked.
    ASSERT_NE(korvelle::test::WaitForMessageBox(), nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Yes")));
    QObject* definition = definitionOf(main);
    ASSERT_NE(definition, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return callUint(definition, "getNumOfLinks") == 1u; }, 3000));
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("mechanism_link_removed"));
    // Half the former count is accepted, not the same count, as the redrawn view may differ a
    // little: with 200 pixels before, 101 are enough, while a link that lost its colour falls far
    // below.
    EXPECT_GT(warmPixels(), warm / 2) << "L_2 keeps its burlywood";
}

TEST_F(ModelingWindowTest, ALinkWithItsNameClearedIsRefused)
{
    std::vector<std::string> parts;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(startDefinition(QStringLiteral("LinkNames"), QStringLiteral("Box"), {{0, 0, 0}}, parts, name));
    QQuickWindow* child = dialog("childActionDialog");
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createLinkButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Link")));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(clickInMainWindow(QString::fromStdString(parts.front())));
    QQuickItem* list = FindByObjectName(QStringLiteral("addedComponents"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, 3000));
    QQuickItem* ok = FindByObjectName(QStringLiteral("linkOk"));
    // OK is seen enabled with the proposed name first, so when it goes off later the empty name is
    // the sole change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 3000)) << "named L_1 and made of the box";

    // Emptied as a user does: all of it selected and deleted.
    QQuickItem* field = FindByObjectName(QStringLiteral("linkNameInput"));
    // The same name is typed in to bring the keyboard focus to the field; the keys that follow are
    // sent to the window and reach the field that has the focus.
    ASSERT_TRUE(korvelle::test::TypeInto(field, QStringLiteral("L_1")));
    QTest::keyClick(child, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(child, Qt::Key_Backspace);
    ASSERT_EQ(field->property("text").toString(), QString());
    EXPECT_FALSE(ok->isEnabled()) << "a link without a name";
    // OK cannot be clicked while it is disabled, so the pointer is rested on it to make the reason
    // appear.
    korvelle::test::HoverAt(child, korvelle::test::Centre(ok));
    EXPECT_NE(FindShown(QStringLiteral("The name is empty, not valid or taken.")), nullptr);
    Screenshot(QStringLiteral("mechanism_link_empty_name"), child);

    ASSERT_TRUE(korvelle::test::TypeInto(field, QStringLiteral("Arm")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(ok));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
    QObject* definition = definitionOf(actionDialog());
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(callUint(definition, "getNumOfLinks"), 1u);
    EXPECT_NE(FindShown(QStringLiteral("Arm (BaseLink)")), nullptr)
        << "the tree shows the link by its new name, as the base link it was proposed as";
}

TEST_F(ModelingWindowTest, CrankPaneTurnsFourPartsIntoALinkageThatFollowsTheInputJoint)
{
    std::vector<std::string> parts;
    std::string name;
    // The places only keep the boxes apart in the tree and the view; the linkage gets its geometry
    // from the axes entered later.
    ASSERT_NO_FATAL_FAILURE(startDefinition(QStringLiteral("Cranks"), QStringLiteral("Box"),
                                            {{0, -50, -100}, {0, 50, 0}, {150, 150, 0}, {300, 50, 0}}, parts, name));
    QQuickWindow* main = actionDialog();
    QQuickWindow* child = dialog("childActionDialog");
    ASSERT_TRUE(chooseType(QStringLiteral("Device")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createCrankButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Crank")));
    Screenshot(QStringLiteral("crank_pane_opened"), child);
    // Every label lies along the screen, the upright links' too: it reaches
    // out either side of their narrow bars.
    for (const char* bar : {"inputLinkBar", "outputLinkBar"})
        EXPECT_GT(darkPixelsBeside(child, FindByObjectName(QString::fromLatin1(bar))), 10) << bar;

    // Each link from one part, picked in the layout tree.
    const char* bars[] = {nullptr, "inputLinkBar", "couplerLinkBar", "outputLinkBar"};
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The first link has no bar to click, as the pane opens with it already chosen.
        if (bars[k])
            ASSERT_TRUE(ClickItem(FindByObjectName(QString::fromLatin1(bars[k]))));
        // Picking is switched on for each link in turn, so the next click in the layout tree goes
        // to the link chosen just before.
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("selectComponent"))));
        ASSERT_TRUE(clickInMainWindow(QString::fromStdString(parts[std::size_t(k)])));
        QQuickItem* list = FindByObjectName(QStringLiteral("addedComponents"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 1; }, 3000));
    }
    Screenshot(QStringLiteral("crank_links_set"), child);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("crankNext"))));
    // The pane keeps its links and joints on one page with two modes; the caption of the joint
    // mode shows that Next was accepted.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("jointCaption"))->isVisible(); }, 3000))
        << "joint mode after Next";

    // The four axes, parallel to z through the corners of the linkage.
    const std::pair<const char*, QVector3D> axes[] = {{nullptr, {0, 0, 0}},
                                                      {"inputCouplerJointCircle", {0, 100, 0}},
                                                      {"couplerOutputJointCircle", {300, 200, 0}},
                                                      {"outputJointCircle", {300, 0, 0}}};
    for (const auto& [circle, point] : axes) {
        // As with the links, the first joint is the current one after Next and needs no click.
        if (circle)
            ASSERT_TRUE(ClickItem(FindByObjectName(QString::fromLatin1(circle))));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("setJointAxis"))));
        // The crank pane takes an axis as a point and a direction, unlike the joint pane, which
        // takes two points.
        setPoint(QStringLiteral("crankAxisPoint"), point);
        setPoint(QStringLiteral("crankAxisDirection"), QVector3D(0, 0, 1));
    }
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("crank_joints_set"), child);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("crankOk"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000))
        << FindByObjectName(QStringLiteral("crankWarning"))->property("text").toString().toStdString();

    QObject* definition = definitionOf(main);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(callUint(definition, "getNumOfLinks"), 4u);
    // Four axes were entered, but the definition holds three joints, one less than its links.
    EXPECT_EQ(callUint(definition, "getNumOfJoints"), 3u);
    Screenshot(QStringLiteral("crank_definition"), main);

    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("compileMechanism")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return objectNamed<vtl::layout::Device>(name) != 0; }, 5000));
    const unsigned device = objectNamed<vtl::layout::Device>(name);
    const unsigned coupler = partNamed(parts[2]);
    const unsigned output = partNamed(parts[3]);
    // Both poses are read before the jog, since the links that follow are judged by whether they
    // moved at all.
    const Pose couplerBefore = vtl::physics::GetWorldPose(coupler);
    const Pose outputBefore = vtl::physics::GetWorldPose(output);
    // 0.1 rad on the input: the couplings give the output 0.05035 rad and the
    // coupler -0.09918 rad, in degrees in the kinematic world.
    const double degrees = 180 / 3.141592653589793;
    // Input arm 100 and output arm 200 both start upright, so for a tiny turn the output moves 100
    // / 200 = 0.5 times the input and the coupler keeps its direction. That gives about 0.05 and,
    // measured against the input link, -0.1 rad. The exact figures for 0.1 rad differ slightly,
    // because the arms leave the upright position.
    vtl::physics::JogJoint(device, 1, 0.1 * degrees);
    // In degrees the two expected values are about -5.683 here and 2.885 for the output. The
    // following joints have the indices 100 and 101, apart from the input's 1.
    EXPECT_NEAR(vtl::physics::GetJointValue(device, 100), -0.09918 * degrees, 0.01) << "the input-coupler joint";
    EXPECT_NEAR(vtl::physics::GetJointValue(device, 101), 0.05035 * degrees, 0.01) << "the output joint";
    EXPECT_FALSE(vtl::physics::GetWorldPose(coupler).isApprox(couplerBefore)) << "the coupler link moves";
    EXPECT_FALSE(vtl::physics::GetWorldPose(output).isApprox(outputBefore)) << "the output link moves";
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("crank_jogged"));
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// One joint through the joint pane: the next links, an axis by two points.
void defineJoint(const QVector3D& first, const QVector3D& second)
{
    // The links are left as the pane proposes them, so the caller has to define the links in the
    // order of the chain.
    QQuickWindow* child = korvelle::test::ActionDialog("childActionDialog");
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createJointButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Joint")));
    setPoint(QStringLiteral("firstAxisPoint"), first);
    setPoint(QStringLiteral("secondAxisPoint"), second);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("jointOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
}

TEST_F(ModelingWindowTest, CoupledJointFollowsItsLeadJointTwiceOver)
{
    std::vector<std::string> parts;
    std::string name;
    // The cylinders are stacked 100 apart along z, and both joints turn about that same line.
    ASSERT_NO_FATAL_FAILURE(startDefinition(QStringLiteral("Couplings"), QStringLiteral("Cylinder"),
                                            {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, parts, name));
    QQuickWindow* main = actionDialog();
    QQuickWindow* child = dialog("childActionDialog");
    ASSERT_TRUE(chooseType(QStringLiteral("Device")));
    defineLink(QStringLiteral("L_1"), parts[0]);
    defineLink(QStringLiteral("L_2"), parts[1]);
    defineLink(QStringLiteral("L_3"), parts[2]);
    defineJoint(QVector3D(0, 0, 100), QVector3D(0, 0, 300));
    defineJoint(QVector3D(0, 0, 200), QVector3D(0, 0, 400));

    // The first joint cannot go while another joint follows it. The links
    // are folded away first, as the tree is short.
    QQuickItem* linksRow = findShownIn(main->contentItem(), QStringLiteral("Links"));
    ASSERT_NE(linksRow, nullptr);
    // The mechanism tree's rows lie on the controls' colour.
    {
        auto* background = linksRow->property("background").value<QQuickItem*>();
        ASSERT_NE(background, nullptr);
        // A selected row would be drawn in another colour, so the comparison makes sense just for
        // a row that is not selected.
        EXPECT_FALSE(linksRow->property("selected").toBool());
        EXPECT_EQ(background->property("color").value<QColor>(),
                  korvelle::test::ThemeColour(QStringLiteral("paneControlColor")));
    }
    // The row found is the tree's row itself and not its label, so its expander can be reached
    // below it.
    ASSERT_TRUE(ClickItem(linksRow->findChild<QQuickItem*>(QStringLiteral("expander"))));
    QQuickItem* firstJoint = findShownIn(main->contentItem(), QStringLiteral("J_1 (Active joint 1)"));
    ASSERT_NE(firstJoint, nullptr);
    ASSERT_TRUE(ClickItem(firstJoint, Qt::RightButton));
    ASSERT_NE(FindShown(QStringLiteral("Remove Joint")), nullptr);
    Screenshot(QStringLiteral("mechanism_joint_menu"), main);
    ASSERT_TRUE(ClickText(QStringLiteral("Remove Joint")));
    // The question comes before the refusal: Yes is answered first, and the reason then appears in
    // the status line.
    QQuickWindow* box = korvelle::test::WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickText(QStringLiteral("Yes")));
    QQuickItem* status = FindByObjectName(QStringLiteral("statusMessage"));
    ASSERT_NE(status, nullptr);
    // The start of the message is compared, so the names or advice that follow may change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->property("text").toString().startsWith("You cannot remove this Joint"); },
                                3000))
        << status->property("text").toString().toStdString();
    QObject* definition = definitionOf(main);
    ASSERT_NE(definition, nullptr);
    // The refused removal must leave both joints in the definition.
    EXPECT_EQ(callUint(definition, "getNumOfJoints"), 2u);

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createDependencyButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Dependency")));
    QQuickItem* ok = FindByObjectName(QStringLiteral("dependencyOk"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("dependentJointList"))));
    ASSERT_TRUE(ClickText(QStringLiteral("J_2")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("leadJointList"))));
    // The same joint is chosen on both sides on purpose, to see the warning before a valid pair is
    // made.
    ASSERT_TRUE(ClickText(QStringLiteral("J_2")));
    QQuickItem* warning = FindByObjectName(QStringLiteral("dependencyWarning"));
    EXPECT_EQ(warning->property("text").toString(), QStringLiteral("The Joint and Lead Joint cannot be the same"));
    EXPECT_FALSE(ok->isEnabled());
    Screenshot(QStringLiteral("dependency_same_joint"), child);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("leadJointList"))));
    ASSERT_TRUE(ClickText(QStringLiteral("J_1")));
    EXPECT_FALSE(warning->isVisible());
    // The warning is gone, but the factor still has its initial 0, with which the joint would not
    // follow at all. OK stays off until the factor is set.
    EXPECT_FALSE(ok->isEnabled()) << "a factor of 0";
    FindByObjectName(QStringLiteral("dependencyFactor_box"))->setProperty("value", 2.0);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("dependencyOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
    Screenshot(QStringLiteral("dependency_in_tree"), main);

    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("compileMechanism")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return objectNamed<vtl::layout::Device>(name) != 0; }, 5000));
    const unsigned device = objectNamed<vtl::layout::Device>(name);
    // The lead joint is set to 20; with a factor of 2 the coupled joint must stand at 40 without
    // being jogged itself.
    vtl::physics::JogJoint(device, 1, 20);
    EXPECT_NEAR(vtl::physics::GetJointValue(device, 2), 40, 1e-9) << "J_2 = 2 * J_1";
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}


TEST_F(ModelingWindowTest, SixPartsBecomeARobotWhoseControllerTaskPathAndProgramModifyCloseAndCompileKeep)
{
    std::vector<QVector3D> places;
    // Seven boxes at the heights 0, 120, up to 720: a chain of six joints needs one link more than
    // it has joints.
    for (int k = 0; k < 7; ++k)
        places.emplace_back(0, 0, 120 * k);
    std::vector<std::string> parts;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(startDefinition(QStringLiteral("Robots"), QStringLiteral("Box"), places, parts, name));
    // No type is chosen in this test, as the pane opens set to a robot.
    QQuickWindow* main = actionDialog();
    QQuickWindow* child = dialog("childActionDialog");
    for (int k = 0; k < 7; ++k)
        defineLink(QStringLiteral("L_%1").arg(k + 1), parts[std::size_t(k)]);
    // Axes z, y, y, x, y, x in the base frame.
    const QVector3D directions[] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    for (int k = 0; k < 6; ++k) {
        // Joint k turns about a line through the height 120 * k + 100, from 100 for the first to
        // 700 for the last. The second point lies 50 further along the direction: for k = 1 the
        // line runs from (0, 0, 220) to (0, 50, 220).
        const QVector3D at(0, 0, 120 * k + 100);
        defineJoint(at, at + 50 * directions[k]);
    }
    // All links and joints are there by now, so the missing frame is what keeps the compile button
    // off.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("compileMechanism"))->isEnabled()) << "no wrist frame yet";
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("createFrameButton")));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Wrist Frame")));
    EXPECT_EQ(FindByObjectName(QStringLiteral("frameNameInput"))->property("text").toString(), QStringLiteral("wrist"));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("frameOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));
    // A robot takes a single wrist frame, so the button goes off once it exists. A device may go
    // on to have more.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("createFrameButton"))->isEnabled()) << "one wrist frame";
    Screenshot(QStringLiteral("robot_definition"), main);

    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("compileMechanism")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return objectNamed<vtl::layout::Manipulator>(name) != 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1) << "one undo step";
    const unsigned robot = objectNamed<vtl::layout::Manipulator>(name);
    auto* manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(robot);
    // The robot's object is there before its controller, so the controller is waited for
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manipulator->getController() != nullptr; }, 5000)) << "with its controller";
    // The id is kept because each later stage has to give the robot this same controller and not a
    // fresh one.
    const unsigned controller = manipulator->getController()->getId();
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("robot_compiled"));

    // A path with one move, synchronised into the task's program.
    vtl::task::Task* task = manipulator->getTask();
    ASSERT_NE(task, nullptr);
    // The task gets its contents before the definition is opened again, so that there is something
    // to lose when the robot is taken apart.
    addPathWithOneMove(task);
    // The Home bar's "Synchronize Task Data" comes with the Home plug-in; its
    // action opens the same pane.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.synchronizeTaskData"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000));
    ASSERT_NE(FindShown(QStringLiteral("Weld_1")), nullptr);
    Screenshot(QStringLiteral("robot_synchronize"), main);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("syncOkButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000));
    const unsigned taskId = task->getId();
    const auto program = vtl::controller::GetModules(taskId).front() / "program.u";
    const std::string programText = readFile(program);
    // The operation's name must be in the written program; without it, the later comparisons could
    // pass on a program that never held the path.
    ASSERT_NE(programText.find("Weld_1"), std::string::npos) << programText;
    // The whole element is kept as text, so the later comparison covers the ids, the order and the
    // values of everything in the task.
    const std::string taskText = task->getElement()->toXMLString();
    ASSERT_NE(taskText.find("Weld_1_path"), std::string::npos);
    // The robot back from the pane has the same task, path and program.
    auto keepsTheProgram = [&] {
        // The lambda reads the manipulator variable by reference, so the variable must be given
        // the robot's new object before each call. A failed assertion in here leaves the lambda
        // and not the test.
        vtl::task::Task* kept = manipulator->getTask();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getId(), taskId);
        EXPECT_EQ(kept->getPaths().size(), 1u);
        EXPECT_EQ(kept->getElement()->toXMLString(), taskText);
        ASSERT_FALSE(vtl::controller::GetModules(taskId).empty());
        EXPECT_EQ(readFile(vtl::controller::GetModules(taskId).front() / "program.u"), programText);
    };

    // Modify Mechanism and Close: the robot comes back with its controller,
    // as the last row of the layout tree's top level, after a part made after
    // it, and the undo stack is as it was.
    ASSERT_FALSE(makePart(QStringLiteral("Box"), {600, 0, 0}).empty());
    // Read after the extra box was made, so its command is included and Close is expected to add
    // nothing.
    int stack = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    QQuickItem* row = FindShown(QString::fromStdString(name));
    ASSERT_NE(row, nullptr);
    // Unfolded by the user, it comes back as any new row does: folded.
    const auto robotNode = [&]() -> QQuickItem* {
        // A lambda cannot call itself by name, so it is handed to itself as the first argument. It
        // looks for the row whose model has the robot's id; requiring the hasChildren property
        // singles out the tree's node from the items inside it.
        const auto under = [&](const auto& self, QQuickItem* item) -> QQuickItem* {
            const auto* data = item->property("model").value<QObject*>();
            if (item->property("hasChildren").isValid() && data && data->property("id").toUInt() == robot)
                return item;
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = self(self, child))
                    return found;
            }
            return nullptr;
        };
        QQuickItem* tree = FindByObjectName(QStringLiteral("layoutTree"));
        return tree ? under(under, tree) : nullptr;
    };
    QQuickItem* node = robotNode();
    ASSERT_NE(node, nullptr);
    // The row has to be unfolded before the robot is taken apart, otherwise finding it folded
    // afterwards would show nothing.
    if (!node->property("expanded").toBool()) {
        ASSERT_TRUE(ClickItem(node->findChild<QQuickItem*>(QStringLiteral("expander"))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return node->property("expanded").toBool(); }, 3000));
    }
    // The position comes from the model and not from the screen, and is -1 while the robot is not
    // in the tree.
    const auto treeRow = [&] {
        const vtl::gui::TreeItem* item = vtl::gui::LayoutModel::Get()->storage().findById(robot);
        return item ? item->row() : -1;
    };
    const int rowBefore = treeRow();
    ASSERT_GE(rowBefore, 0);
    // Unfolding lays the tree's rows out again, and a view may give the
    // robot's delegate to another row: its row is found again once at rest.
    ASSERT_TRUE(ClickText(QString::fromStdString(name), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Modify Mechanism")));
    ASSERT_TRUE(shows(main, QStringLiteral("Modify Mechanism")));
    EXPECT_FALSE(sdf::SdfManager::Exists(robot));
    // A save asked for while the robot is taken apart waits for the pane.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("saveStationButton")));
    // The save is not refused but put off, and the status text says so. It runs after Close, which
    // the test waits for further down.
    EXPECT_NE(FindShown(QStringLiteral("The station is saved once the open definition is finished")), nullptr);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closeMechanism"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists(robot); }, 5000));
    // The robot was built anew under its old id, so the earlier pointer is not used again and the
    // object is looked up once more.
    manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(robot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manipulator->getController() != nullptr; }, 5000));
    EXPECT_EQ(manipulator->getController()->getId(), controller) << "the same controller";
    // Close leaves no trace in the undo stack for a robot, whereas for the device above taking
    // apart and putting back were two commands.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), stack);
    {
        const vtl::gui::TreeItem* item = vtl::gui::LayoutModel::Get()->storage().findById(robot);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(treeRow(), item->parentItem()->childCount() - 1) << "put back as the last row of its parent";
        // The box made after the robot stood below it, so being last now means a different row
        // than before.
        EXPECT_NE(treeRow(), rowBefore);
    }
    // The node found earlier belonged to the row that was removed, so it is searched again before
    // its state is read.
    node = robotNode();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return node->isVisible() && node->width() > 0; }, 3000));
    // Events still waiting are run first, so that a row which unfolds itself a moment later would
    // be caught.
    QCoreApplication::processEvents();
    EXPECT_FALSE(node->property("expanded").toBool()) << "a row put back is a new row";
    Screenshot(QStringLiteral("robot_back_folded"));
    {
        // The inner block ends the trace, so the label is added to failures of this stage and not
        // to those of the next.
        SCOPED_TRACE("closed");
        keepsTheProgram();
    }
    // The waiting save has stored the robot put back: closed and opened
    // again, the station has it with its controller, task, path and program.
    ASSERT_TRUE(QTest::qWaitFor([] { return !vtl::station::IsModified(); }, 5000)) << "the waiting save ran";
    // The path is asked for while the station is still open, as it is needed after the close.
    const QString file = QString::fromStdString(vtl::GetStationFile().string());
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"), {file, false}), QVariant(true));
    // The ids are stored with the station, so the robot is expected under the same one after
    // opening.
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Manipulator>(robot));
    manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(robot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manipulator->getController() != nullptr; }, 5000));
    EXPECT_EQ(manipulator->getController()->getId(), controller);
    {
        SCOPED_TRACE("saved and opened again");
        // The task's text and the program are compared with those read before the robot was first
        // taken apart, so saving and loading must not change either.
        keepsTheProgram();
    }
    ASSERT_TRUE(ClickText(QStringLiteral("Modeling")));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("robot_reopened"));
    // Opening a station starts another undo history, so the count used from here on is read again.
    stack = vtl::CommandManager::inst()->count();

    // Modify Mechanism and Compile: rebuilt under its id with the same
    // controller, outside the undo stack.
    row = FindShown(QString::fromStdString(name));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Modify Mechanism")));
    ASSERT_TRUE(shows(main, QStringLiteral("Modify Mechanism")));
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("compileMechanism")));
    // Both conditions are needed: the robot's id does not exist while the pane is open, and the
    // pane closing alone does not show that the robot was rebuilt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible() && sdf::SdfManager::Exists(robot); }, 5000));
    manipulator = sdf::SdfManager::Get<vtl::layout::Manipulator>(robot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manipulator->getController() != nullptr; }, 5000));
    EXPECT_EQ(manipulator->getController()->getId(), controller);
    // The first compile added one undo step; compiling after Modify Mechanism adds none for a
    // robot.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), stack);
    {
        SCOPED_TRACE("compiled");
        keepsTheProgram();
    }
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("robot_recompiled"));
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ModelingWindowTest, ToolWithOneToolDataCompiles)
{
    std::vector<std::string> parts;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(startDefinition(QStringLiteral("Tools"), QStringLiteral("Cylinder"),
                                            {{0, 0, 0}, {0, 0, 100}}, parts, name));
    QQuickWindow* main = actionDialog();
    QQuickWindow* child = dialog("childActionDialog");
    ASSERT_TRUE(chooseType(QStringLiteral("Tool")));
    defineLink(QStringLiteral("L_1"), parts[0]);
    defineLink(QStringLiteral("L_2"), parts[1]);
    // The joint links the two cylinders along z, so the tool is complete except for its tool data.
    defineJoint(QVector3D(0, 0, 100), QVector3D(0, 0, 200));

    // Both the frame and the dependency button of a tool open its tool data.
    QQuickItem* baseAlignment = alignmentRowOf(QStringLiteral("baseFrameEditor"));
    ASSERT_NE(baseAlignment, nullptr);
    EXPECT_TRUE(baseAlignment->isVisible()) << "the base frame's pose editor offers its alignment row";
    // The dependency button is the one tried here; its pane must come up under the title for tool
    // data and not as a dependency.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createDependencyButton"))));
    ASSERT_TRUE(shows(child, QStringLiteral("Create Tooldata")));

    // The centre of gravity and the tool frame's alignment take turns.
    QQuickItem* alignment = alignmentRowOf(QStringLiteral("tooldataPoseEditor"));
    QQuickItem* cog = FindByObjectName(QStringLiteral("tooldataCog"));
    QQuickItem* pose = FindByObjectName(QStringLiteral("tooldataPoseEditor"));
    ASSERT_NE(alignment, nullptr);
    ASSERT_TRUE(alignment->isVisible()) << "the tool frame offers its alignment row";
    // The centre of gravity is chosen first, so that the click on the alignment row has something
    // to deselect.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("tooldataCog_xyz"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cog->property("selected").toBool(); }, 2000));
    ASSERT_TRUE(ClickItem(alignment));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pose->property("checked").toBool(); }, 2000));
    EXPECT_FALSE(cog->property("selected").toBool()) << "checking the alignment deselects the centre of gravity";
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("tooldataCog_xyz"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pose->property("checked").toBool(); }, 2000))
        << "clicking the centre of gravity unchecks the alignment";
    EXPECT_TRUE(cog->property("selected").toBool());
    // The alignment is checked once more so that the inertia field can be seen to uncheck it, as
    // the centre of gravity did.
    ASSERT_TRUE(ClickItem(alignment));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pose->property("checked").toBool(); }, 2000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("tooldataInertia_xyz"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pose->property("checked").toBool(); }, 2000))
        << "clicking the inertia unchecks the alignment";
    // Choosing the inertia must not bring the centre of gravity back: one input at a time takes
    // what is picked in the view.
    EXPECT_FALSE(cog->property("selected").toBool());
    QQuickItem* mass = FindByObjectName(QStringLiteral("tooldataMass_box"));
    ASSERT_NE(mass, nullptr);
    EXPECT_DOUBLE_EQ(mass->property("value").toDouble(), 1.0);
    mass->setProperty("value", 0.0);
    // The proposed mass of 1 was acceptable, so setting it to 0 is what turns OK off.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("tooldataOk"))->isEnabled()) << "no tool data without mass";
    mass->setProperty("value", 3.0);
    setPoint(QStringLiteral("tooldataCog"), QVector3D(0, 0, 150));
    Screenshot(QStringLiteral("tooldata_pane"), child);
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("tooldataOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child->isVisible(); }, 5000));

    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("compileMechanism")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return objectNamed<vtl::layout::Tool>(name) != 0; }, 5000));
    // The result is read from the tool's stored element and not from the pane, so it shows what
    // compiling really wrote.
    const auto element = sdf::SdfManager::Get(objectNamed<vtl::layout::Tool>(name))->getElement();
    const auto tooldata = element->get("tooldata");
    ASSERT_NE(tooldata, nullptr);
    // The name was left as proposed: tool data is numbered like a device's frames, not called
    // wrist as a robot's frame is.
    EXPECT_EQ(tooldata->asString("name"), "Frame_1");
    // The value is one text that asToolData takes apart; the mass 3 and the height 150 entered in
    // the pane must come out of it unchanged.
    EXPECT_DOUBLE_EQ(tooldata->asToolData("value").tload.mass, 3.0);
    EXPECT_DOUBLE_EQ(tooldata->asToolData("value").tload.cog.z, 150.0);
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
