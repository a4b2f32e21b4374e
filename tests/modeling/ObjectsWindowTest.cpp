// Parts, assemblies, disks, tools, points and measurements made through the
// Modeling tool group in the real main window, and tools, devices and bodies
// deleted from the Layout tree, each with undo.
#include "ModelingWindowFixture.h"

#include "support/CameraFlight.h"
#include "support/QuickItems.h"
#include "support/ViewClick.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/command/CreatePartCommand.h"
#include "plugins/modeling/model/EdgeOperationModels.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Device.h"
#include "layout/Link.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "sdformat/Element.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopLoc_Location.hxx>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::ScrollToolIntoView;
using korvelle::test::Settle;
using Pose = vtl::rob::PoseTemplate<double>;

using modelingtest::actionDialog;
using modelingtest::named;
using modelingtest::openFromMenu;

// Clicks a tool of the Modeling bar and waits for its pane's title.
bool openTool(const QString& tool, const QString& title)
{
    // A tool that cannot be clicked ends the call at once, without the five seconds of waiting
    // below.
    if (!ClickItem(FindByObjectName(tool)))
        return false;
    QQuickWindow* dialog = actionDialog();
    // The panes share one dialog window, so visibility alone could be that of the pane opened
    // before. The title tells which pane is loaded.
    return dialog && QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("title").toString() == title; },
                                     5000);
}

bool dialogClosed()
{
    // The window object outlives its panes; a finished pane shows as the window being hidden, not
    // destroyed. Callers wait for this before opening the next pane.
    return QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000);
}

void setPos(const QString& editor, const QVector3D& point)
{
    // A missing editor records a fatal failure, but the assertion returns from this helper only
    // and the calling test runs on. The point goes to the editor's own QML method, whose parameter
    // is a QVariant, hence the wrapping.
    QQuickItem* input = FindByObjectName(editor);
    ASSERT_NE(input, nullptr) << editor.toStdString();
    QMetaObject::invokeMethod(input, "setPos", Q_ARG(QVariant, QVariant::fromValue(point)));
}

bool showLayout()
{
    return korvelle::test::ShowLayoutTree();
}

bool expand(const QString& text)
{
    return korvelle::test::ExpandTreeRow(text);
}

// The first edge of the body's first face.
TopoDS_Edge faceEdge(unsigned bodyId)
{
    // Faces are counted from 1. A face without edges gives a null edge.
    TopExp_Explorer edges(vtl::layout::Body::GetBodyFace(bodyId, 1), TopAbs_EDGE);
    return edges.More() ? TopoDS::Edge(edges.Current()) : TopoDS_Edge();
}

TopoDS_Edge firstEdge(unsigned bodyId)
{
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    // The shape is loaded on demand, so this must come before getShape.
    body->ensureShapeLoaded();
    TopExp_Explorer edges(body->getShape(), TopAbs_EDGE);
    return edges.More() ? TopoDS::Edge(edges.Current()) : TopoDS_Edge();
}

// The 3D view's pick of an edge on a face, as the view announces it.
void pickEdge(unsigned bodyId, const TopoDS_Edge& edge)
{
    auto* mouse = vtl::gui::MouseHandler::Get();
    // The handler gets the edge before the signal goes out, so a slot that asks the handler for
    // the clicked edge finds this one and not an earlier pick.
    mouse->setClickedEdge(edge, 1);
    BRepAdaptor_Curve curve(edge);
    // The picked spot is the middle of the edge's parameter range: 50 on a line running from 0 to
    // 100.
    emit mouse->faceEdgeClicked(bodyId, 1, edge, (curve.FirstParameter() + curve.LastParameter()) / 2,
                                Qt::LeftButton, 0);
}

class ObjectsWindowTest : public modelingtest::ModelingWindow
{
protected:
    // The station is opened once for the suite, so objects and undo steps of one test may still be
    // there in the next. Tests therefore mostly find their objects by an id or by the name the
    // pane proposed.
    static void SetUpTestSuite() { OpenStation(QStringLiteral("Objects")); }

    // A box part made through the Solid menu; its id.
    static unsigned box()
    {
        // Each step that fails returns 0, which is no valid id here; callers check for it, since a
        // helper with a return value cannot use the ASSERT macros.
        if (!openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Box"), QStringLiteral("Create Box")))
            return 0;
        // The proposed name is read while the pane is open. After Create it is the only lead to
        // the new part.
        const std::string name = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
        if (!ClickItem(FindByObjectName(QStringLiteral("createButton"))))
            return 0;
        // Both waits matter: the part must exist before its id is looked up, and the pane must be
        // gone before the caller opens another one in the same window.
        if (!QTest::qWaitFor([&] { return named<vtl::layout::Part>(name) != 0; }, 5000) || !dialogClosed())
            return 0;
        return named<vtl::layout::Part>(name);
    }
};

// Walks three panes in a row, then checks one undo and redo. The collector of QML log lines is set
// up before the first pane opens, so that messages printed while the panes load are caught as
// well.
TEST_F(ObjectsWindowTest, PartAssemblyAndSurfaceCircleFromTheBar)
{
    korvelle::test::QrcLines qrcLines;
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(openTool(QStringLiteral("createPart"), QStringLiteral("Create Part")));
    const QString partName = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString();
    EXPECT_TRUE(partName.startsWith(QStringLiteral("Part_"))) << partName.toStdString();
    Screenshot(QStringLiteral("objects_part_pane"), actionDialog());
    // The proposed name is typed again unchanged, which sends it through the keyboard path while
    // the part can still be found under the same name.
    ASSERT_TRUE(korvelle::test::TypeInto(FindByObjectName(QStringLiteral("partNameInput")), partName));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(partName.toStdString()) != 0; }, 5000));
    // Create Part makes an empty container: no body comes with it.
    EXPECT_TRUE(sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(partName.toStdString()))
                    ->getBodies()
                    .empty());
    EXPECT_TRUE(dialogClosed());

    ASSERT_TRUE(openTool(QStringLiteral("createAssembly"), QStringLiteral("Create Assembly")));
    QQuickItem* assemblyName = FindByObjectName(QStringLiteral("assemblyNameInput"));
    ASSERT_NE(assemblyName, nullptr);
    // The number 1 is expected because no assembly has been made in this station before.
    EXPECT_EQ(assemblyName->property("text").toString(), QStringLiteral("Assembly_1"));
    // Typing a name in use is refused before anything happens.
    assemblyName->setProperty("text", partName);
    // The part made above holds this name, so the clash is found across object types, not only
    // among assemblies.
    EXPECT_FALSE(FindByObjectName(QStringLiteral("createButton"))->isEnabled());
    Screenshot(QStringLiteral("objects_assembly_name_in_use"), actionDialog());
    ASSERT_TRUE(korvelle::test::TypeInto(assemblyName, QStringLiteral("Assembly_1")));
    EXPECT_TRUE(FindByObjectName(QStringLiteral("createButton"))->isEnabled());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return named<vtl::layout::Assembly>("Assembly_1") != 0; }, 5000));
    EXPECT_TRUE(dialogClosed());

    ASSERT_TRUE(openFromMenu(QStringLiteral("createSurface"), QStringLiteral("Surface Circle"),
                             QStringLiteral("Create Surface Circle")));
    // The panes said nothing meant for developers.
    const QStringList warnings = qrcLines.take();
    // Taken after the third pane has opened, so the list covers the loading of the part, assembly
    // and disk panes.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    const std::string diskName = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
    setPos(QStringLiteral("poseEditor"), QVector3D(0, 300, 0));
    FindByObjectName(QStringLiteral("radiusInput_box"))->setProperty("value", 150);
    Settle(2);
    Screenshot(QStringLiteral("objects_disk_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(diskName) != 0; }, 5000));
    const unsigned disk = named<vtl::layout::Part>(diskName);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(disk)->getBodies().size(), 1u);
    EXPECT_TRUE(dialogClosed());

    ASSERT_TRUE(showLayout());
    EXPECT_NE(FindShown(QStringLiteral("Assembly_1")), nullptr);
    EXPECT_NE(FindShown(QString::fromStdString(diskName)), nullptr);
    Settle(8);
    Screenshot(QStringLiteral("objects_part_assembly_disk"));
    // The disk was the last step made, so a single undo removes it and leaves the part and the
    // assembly.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_FALSE(sdf::SdfManager::Exists(disk));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    // The check is by id: redo has to bring back the object under its former id, as a fresh part
    // with the same name would not pass.
    EXPECT_TRUE(sdf::SdfManager::Exists(disk));
    // Part, assembly and disk make three steps. The stack is shared by the whole program and may
    // hold more, hence a lower bound.
    EXPECT_GE(commands->count(), 3);
}

// Empties the name field as a user does: selects all of it and deletes it.
void clearField(QQuickItem* field, const QString& text)
{
    // The key presses below go to the window, which passes them to the item with the keyboard
    // focus. Typing first makes that item this field.
    ASSERT_TRUE(korvelle::test::TypeInto(field, text));
    QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field->window(), Qt::Key_Backspace);
}

// Panes whose name only marks a clash: cleared, the name says nothing and
// leaves the final button as it was; where that button is on, it creates the
// object under the empty name.
TEST_F(ObjectsWindowTest, APaneWithItsNameClearedCreatesUnderTheEmptyName)
{
    auto* mouse = vtl::gui::MouseHandler::Get();
    // Filled by makeBox and read by the picks later in the same loop turn. The lambdas hold it by
    // reference, so it has to live as long as the table of cases.
    unsigned boxBody = 0;
    const auto makeBox = [&] {
        // The assertions in this lambda leave the lambda alone; the loop over the cases goes on
        // after a failure here.
        const unsigned part = box();
        ASSERT_NE(part, 0u);
        boxBody = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    };
    // What the created object is: 0 while none of that name is newer than `before`.
    using Made = std::function<unsigned()>;
    // Stored as a function, not as an id, because the answer changes: it is asked once before the
    // pane opens and repeatedly after Create is clicked.
    const Made part = [] { return named<vtl::layout::Part>(""); };
    // One row describes one pane. A null function means that the step is skipped, and a null made
    // also turns the row into a check of the button's state alone. The body count is compared for
    // parts only, so the 0 of the assembly and tool rows is not read.
    struct Case {
        const char* tool;   // a button of the bar, or of the menu below
        const char* entry;  // the menu's entry; none for a button that opens its pane
        const char* title;
        const char* input;
        std::function<void()> before;  // ahead of opening the pane
        std::function<void()> picks;   // in the pane, ahead of clearing the name
        Made made;                     // null: Create stays as it was and is not clicked
        std::size_t bodies;
    };
    // The five rows at the end pick nothing and so create nothing. The section and iso rows expect
    // 11 curves: a 100 long side with one every 10, both ends included, is 100 / 10 + 1.
    const Case cases[] = {
        {"createPart", nullptr, "Create Part", "partNameInput", {}, {}, part, 0},
        {"createAssembly", nullptr, "Create Assembly", "assemblyNameInput", {}, {},
         [] { return named<vtl::layout::Assembly>(""); }, 0},
        {"createSurface", "Surface Circle", "Create Surface Circle", "partNameInput", {}, {}, part, 1},
        {"createSolid", "Box", "Create Box", "partNameInput", {}, {}, part, 1},
        {"createCurve", "Line", "Create Line", "partNameInput", {},
         [] { setPos(QStringLiteral("endPoint"), QVector3D(0, 0, 100)); }, part, 1},
        {"createTool", nullptr, "Create Tool", "toolNameInput", {},
         [] { ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addToolFrameButton")))); },
         [] { return named<vtl::layout::Tool>(""); }, 0},
        {"createAdvancedCurve", "Section Curves", "Create Section Curves", "curveNameInput", makeBox,
         [&] {
             for (unsigned face : {1u, 3u})
                 emit mouse->faceClicked(boxBody, face, Qt::LeftButton, 0);
         },
         part, 11},
        {"createAdvancedCurve", "Iso-parametric Curves", "Create Isoparametric Curves", "curveNameInput", makeBox,
         [&] {
             // This pane takes its face through a field, which is clicked ahead of the pick. The
             // Section Curves row above needs no such click.
             ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("faceInput"))));
             emit mouse->faceClicked(boxBody, 6, Qt::LeftButton, 0);
         },
         part, 11},
        {"createAdvancedCurve", "Projection Curves", "Create Projection Curves", "curveNameInput", {}, {}, {}, 0},
        {"createAdvancedCurve", "Radial Curves", "Create Radial Curves", "curveNameInput", {}, {}, {}, 0},
        {"createAdvancedCurve", "Multi-Guide Curves", "Create Multi-Guide Spine Curve", "curveNameInput", {}, {}, {}, 0},
        {"createAdvancedCurve", "Curve on Surface", "Create Curve on Surface", "curveNameInput", {}, {}, {}, 0},
        {"createAdvancedCurve", "Wire Offset", "Planar Wire Offset", "curveNameInput", {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.before)
            c.before();
        // The highest known state before the pane: an id already carrying the empty name, or 0.
        // Only an id above it counts as made by this row.
        const unsigned before = c.made ? c.made() : 0;
        if (c.entry)
            ASSERT_TRUE(openFromMenu(QString::fromLatin1(c.tool), QString::fromLatin1(c.entry), QString::fromLatin1(c.title)));
        else
            ASSERT_TRUE(openTool(QString::fromLatin1(c.tool), QString::fromLatin1(c.title)));
        if (c.picks)
            c.picks();
        // Looked up again for each row, since the fields and the button belong to the pane now
        // loaded.
        QQuickItem* name = FindByObjectName(QString::fromLatin1(c.input));
        QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
        ASSERT_TRUE(name && create);
        ASSERT_TRUE(name->property("warningText").isValid()) << "the field itself, not its inner text field";
        // Picks take effect a little later, so rows that will create something wait for the
        // button. The other rows take its state as it is.
        if (c.made)
            ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
        // Remembered before the name is cleared: the rule tested is that clearing does not change
        // the button, whether it was on or off.
        const bool wasEnabled = create->isEnabled();
        clearField(name, name->property("text").toString());
        ASSERT_TRUE(name->property("text").toString().isEmpty());
        EXPECT_EQ(name->property("warningText").toString(), QString()) << "an empty name is no clash";
        EXPECT_EQ(create->isEnabled(), wasEnabled);
        // Rows without a made function end here. The pane is closed by hand, as no Create click
        // closes it.
        if (!c.made) {
            actionDialog()->close();
            continue;
        }
        // The distance from the start of the array is the row's index. It keeps the picture names
        // apart, since several panes share the input name partNameInput.
        Screenshot(QStringLiteral("objects_empty_name_") + QString::fromLatin1(c.input) + QString::number(int(&c - cases)),
                   actionDialog());
        ASSERT_TRUE(ClickItem(create));
        // Compared with the id from before and not just with 0, so an older object under the empty
        // name does not pass for the new one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.made() > before; }, 5000)) << "made under the empty name";
        const unsigned made = c.made();
        // The cast gives null for the assembly and the tool, which leaves the body count to parts.
        if (auto* part = dynamic_cast<vtl::layout::Part*>(sdf::SdfManager::Get(made)))
            EXPECT_EQ(part->getBodies().size(), c.bodies);
        EXPECT_TRUE(dialogClosed());
        // Undone, the empty name is free again for the next pane.
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(made); }, 5000));
    }

    // The mechanism's Compile is off for its missing links only.
    ASSERT_TRUE(openTool(QStringLiteral("createMechanism"), QStringLiteral("Create Mechanism")));
    QQuickItem* name = FindByObjectName(QStringLiteral("mechanismNameInput"));
    clearField(name, name->property("text").toString());
    EXPECT_EQ(name->property("warningText").toString(), QString());
    // A button that is off still explains itself when the pointer rests on it, so the reason is
    // read from the hover text. It names the links and says nothing of the empty name.
    korvelle::test::HoverAt(actionDialog(), korvelle::test::Centre(FindByObjectName(QStringLiteral("compileMechanism"))));
    EXPECT_NE(korvelle::test::FindShownStartingWith(QStringLiteral("Define two links or more")), nullptr);
    Screenshot(QStringLiteral("objects_mechanism_empty_name"), actionDialog());
    actionDialog()->close();
}

// Each row opens a pane, folds one section and unfolds it again, watching an item inside. Panes
// recur in the table, and each turn leaves its section open, so a later row on the same pane
// starts from shown content.
TEST_F(ObjectsWindowTest, TheCurvePanesFoldTheirSections)
{
    struct Case {
        const char* entry;
        const char* title;
        const char* section;
        const char* inside;
    };
    const Case cases[] = {
        {"Iso-parametric Curves", "Create Isoparametric Curves", "Select face", "faceInput"},
        {"Iso-parametric Curves", "Create Isoparametric Curves", "Curve Direction", "orderPlusV"},
        {"Radial Curves", "Create Radial Curves", "Curve Order and Direction", "reverseOrderBox"},
        {"Section Curves", "Create Section Curves", "Section Plane Normal Direction", "directionBox"},
        {"Section Curves", "Create Section Curves", "Name", "curveNameInput"},
        {"Iso-parametric Curves", "Create Isoparametric Curves", "Name", "curveNameInput"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_TRUE(openFromMenu(QStringLiteral("createAdvancedCurve"), QString::fromLatin1(c.entry),
                                 QString::fromLatin1(c.title)));
        // Both text and object name are matched: a word such as Name can appear elsewhere in the
        // pane, but the section's bar carries it in an item called titleText.
        QQuickItem* title = FindShown(QString::fromLatin1(c.section), QStringLiteral("titleText"));
        ASSERT_NE(title, nullptr) << "the section has a fold bar";
        // Sections have fold buttons of the same object name, so a search through the window could
        // return that of another section. Taking it from the title's own siblings ties it to this
        // bar.
        QQuickItem* fold = nullptr;
        for (QQuickItem* item : title->parentItem()->childItems())
            if (item->objectName() == QLatin1String("foldButton"))
                fold = item;
        ASSERT_NE(fold, nullptr);
        QQuickItem* inside = FindByObjectName(QString::fromLatin1(c.inside));
        ASSERT_TRUE(inside->isVisible());
        ASSERT_TRUE(ClickItem(fold));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !inside->isVisible(); }, 3000)) << "folded away";
        ASSERT_TRUE(ClickItem(fold));
        EXPECT_TRUE(QTest::qWaitFor([&] { return inside->isVisible(); }, 3000)) << "shown again";
    }
    // The last row leaves the Iso-parametric pane open with its Name section unfolded, and the
    // part below goes on from there.
    Screenshot(QStringLiteral("objects_section_folds"), actionDialog());

    // A name in use is told inside the name's section, which makes room for it.
    QQuickItem* name = FindByObjectName(QStringLiteral("curveNameInput"));
    // Objects is the name the suite opened its station with, so it is taken without making
    // anything first.
    ASSERT_TRUE(korvelle::test::TypeInto(name, QStringLiteral("Objects")));
    QQuickItem* bubble = name->findChild<QQuickItem*>(QStringLiteral("warning"));
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble->isVisible(); }, 3000));
    EXPECT_EQ(name->property("warningText").toString(), QStringLiteral("The input already exists."));
    // Climbs the parents until the section's content item is met. Running out of parents ends the
    // loop with null, which the assertion reports.
    QQuickItem* container = name->parentItem();
    while (container && container->objectName() != QLatin1String("contentContainer"))
        container = container->parentItem();
    ASSERT_NE(container, nullptr) << "the name lies in a section";
    // The section grows to fit the warning, so the layout gets time to finish before positions are
    // measured.
    Settle(2);
    // The bubble and the container have different parents, so their bottoms are comparable only in
    // scene coordinates. Half a pixel is allowed for rounding.
    const qreal bubbleBottom = bubble->mapToScene(QPointF(0, bubble->height())).y();
    const qreal sectionBottom = container->mapToScene(QPointF(0, container->height())).y();
    EXPECT_LE(bubbleBottom, sectionBottom + 0.5) << "the section shows the whole warning";
    Screenshot(QStringLiteral("objects_section_name_in_use"), actionDialog());
    actionDialog()->close();
}

// Selects both bodies in the tree, moves them by the context menu and takes the move back. The ids
// show that the bodies themselves are moved and not copied.
TEST_F(ObjectsWindowTest, TwoSelectedBodiesMoveToANewPart)
{
    std::vector<TopoDS_Shape> shapes{plugin::modeling::primitives::Box(50, 50, 50)};
    shapes.push_back(plugin::modeling::primitives::Box(20, 20, 120));
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Twin", shapes, Pose());
    // Read from the command while it is at hand; the ids remain valid keys after the command is
    // pushed.
    const std::vector<unsigned> bodies = command->getBodyIds();
    const unsigned twin = command->getPartId();
    vtl::CommandManager::inst()->pushInternal(command);

    ASSERT_TRUE(showLayout());
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Twin")) != nullptr; }, 5000));
    ASSERT_TRUE(expand(QStringLiteral("Twin")));
    ASSERT_TRUE(ClickText(QStringLiteral("Body_1")));
    // Ctrl adds the second row to the selection. The right click that follows lands on a row
    // already selected, so the menu applies to both bodies.
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Body_2")), Qt::LeftButton, Qt::ControlModifier));
    ASSERT_TRUE(ClickItem(FindShown(QStringLiteral("Body_2")), Qt::RightButton));
    ASSERT_NE(FindShown(QStringLiteral("Move to New Part")), nullptr);
    Screenshot(QStringLiteral("objects_move_bodies_menu"));
    // Reads the coming id without taking it, so the new part can be found by it. Nothing else may
    // create an object between here and the menu click.
    const unsigned next = sdf::SdfManager::NextId();
    ASSERT_TRUE(ClickText(QStringLiteral("Move to New Part")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists<vtl::layout::Part>(next); }, 5000));
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(next);
    // The name is built from the id: part 57 would be called "New Part 57".
    EXPECT_EQ(part->getName(), "New Part " + std::to_string(next));
    ASSERT_EQ(part->getBodies().size(), 2u);
    // The first body keeps its id and its place in the order.
    EXPECT_EQ(part->getBodies()[0]->getId(), bodies[0]);
    EXPECT_TRUE(sdf::SdfManager::Get<vtl::layout::Part>(twin)->getBodies().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QString::fromStdString(part->getName())) != nullptr; }, 5000));
    Settle(8);
    Screenshot(QStringLiteral("objects_bodies_moved"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_FALSE(sdf::SdfManager::Exists(next));
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(twin)->getBodies().size(), 2u);
}

// Covers a tool with placeholder geometry, a tool wrapped around a part that already stands
// somewhere, and a later move of that tool's base frame. The last two are about poses: the part
// must not move in the world although its parent does.
TEST_F(ObjectsWindowTest, ToolsFromADummyAndFromAPartAndAModifiedBaseFrame)
{
    ASSERT_TRUE(openTool(QStringLiteral("createTool"), QStringLiteral("Create Tool")));
    const std::string dummyName = FindByObjectName(QStringLiteral("toolNameInput"))->property("text").toString().toStdString();
    EXPECT_EQ(dummyName, "MyTool_1");
    // The editor holds one position at a time. Each click on the add button turns the current one
    // into a frame, so position and click come in pairs.
    setPos(QStringLiteral("toolFrameEditor"), QVector3D(0, 0, 150));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addToolFrameButton"))));
    setPos(QStringLiteral("toolFrameEditor"), QVector3D(60, 0, 120));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addToolFrameButton"))));
    // The second frame's row is the sign that both clicks were taken in before Create is pressed.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("tool_frame_2")) != nullptr; }, 3000));
    Settle(2);
    Screenshot(QStringLiteral("objects_tool_pane_dummy"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Tool>(dummyName) != 0; }, 5000));
    auto* dummyTool = sdf::SdfManager::Get<vtl::layout::Tool>(named<vtl::layout::Tool>(dummyName));
    ASSERT_EQ(dummyTool->getToolFrames().size(), 2u);
    // The tool has no geometry of its own: it hangs as a part below the tool's first link, here
    // one part of six bodies.
    const auto dummyParts = dummyTool->links.front()->getObjChildren();
    ASSERT_EQ(dummyParts.size(), 1u);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(dummyParts.front())->getBodies().size(), 6u);
    EXPECT_TRUE(dialogClosed());

    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const std::string partName = sdf::SdfManager::Get(part)->getName();
    // The part is moved away from the origin before it becomes a tool. At the origin, a tool that
    // ignored the part's place would pass unnoticed.
    sdf::SetPose(part, Pose(vtl::rob::PosTemplate<double>(400, 0, 0), {}));
    ASSERT_TRUE(showLayout());
    ASSERT_TRUE(openTool(QStringLiteral("createTool"), QStringLiteral("Create Tool")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("useExistingRadio"))));
    // The click on the field makes it the receiver of the next pick, so the following click on the
    // tree row fills it instead of just selecting the part.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("componentInput"))));
    ASSERT_TRUE(ClickText(QString::fromStdString(partName)));
    QQuickItem* component = FindByObjectName(QStringLiteral("componentInput"));
    // The frame is added only after the field names the part, which shows that the pick has
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return component->property("text").toString() == QString::fromStdString(partName); },
                                3000));
    setPos(QStringLiteral("toolFrameEditor"), QVector3D(0, 0, 100));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addToolFrameButton"))));
    Settle(2);
    Screenshot(QStringLiteral("objects_tool_pane_existing"), actionDialog());
    const std::string toolName = FindByObjectName(QStringLiteral("toolNameInput"))->property("text").toString().toStdString();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Tool>(toolName) != 0; }, 5000));
    const unsigned tool = named<vtl::layout::Tool>(toolName);
    auto* made = sdf::SdfManager::Get<vtl::layout::Tool>(tool);
    // From here on the part is a child of the tool's link, so its pose is relative to the tool.
    // The tool has taken over the part's former place at x = 400.
    EXPECT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), made->links.front()->getId());
    EXPECT_TRUE(made->getPose().isApprox(Pose(vtl::rob::PosTemplate<double>(400, 0, 0), {})));
    EXPECT_TRUE(dialogClosed());

    // Modify Tool from the Layout menu: the base frame moves, the part stays.
    ASSERT_TRUE(showLayout());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QString::fromStdString(toolName)) != nullptr; }, 5000));
    ASSERT_TRUE(ClickItem(FindShown(QString::fromStdString(toolName)), Qt::RightButton));
    ASSERT_TRUE(ClickText(QStringLiteral("Modify Tool")));
    QQuickWindow* dialog = actionDialog();
    // Modify Tool uses the same dialog window, and its Create button does the applying, so the
    // title has to be checked before the editors are touched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("title").toString() == "Modify Tool"; },
                                5000));
    setPos(QStringLiteral("baseFrameEditor"), QVector3D(400, 0, 200));
    Settle(2);
    Screenshot(QStringLiteral("objects_modify_tool"), dialog);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(dialogClosed());
    // The tool is fetched again by id instead of relying on the pointer obtained before the
    // change.
    made = sdf::SdfManager::Get<vtl::layout::Tool>(tool);
    EXPECT_TRUE(made->getPose().isApprox(Pose(vtl::rob::PosTemplate<double>(400, 0, 200), {})));
    // The product gives the part's place in the world. With the base at (400, 0, 200) the part's
    // own pose has to become (0, 0, -200) for the result to stay (400, 0, 0).
    EXPECT_TRUE((made->getPose() * sdf::GetPose(part)).isApprox(Pose(vtl::rob::PosTemplate<double>(400, 0, 0), {})))
        << "the part stays where it was";
    ASSERT_TRUE(showLayout());
    Settle(8);
    Screenshot(QStringLiteral("objects_tools"));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(sdf::SdfManager::Get<vtl::layout::Tool>(tool)->getPose().isApprox(
        Pose(vtl::rob::PosTemplate<double>(400, 0, 0), {})));
}

// Prepares one object of each kind, then runs the same sequence on them: select the row, press
// Delete, undo. Since each turn restores its object, the order of the cases does not affect the
// others.
TEST_F(ObjectsWindowTest, ToolDeviceAndBodyDeletedFromTheLayoutTreeComeBackOnUndo)
{
    // Three bodies from copies of one shape. The last id belongs to the row Body_3 used below.
    std::vector<TopoDS_Shape> shapes(3, plugin::modeling::primitives::Box(30, 30, 30));
    auto* lid = new plugin::modeling::CreatePartMultiBodyCommand("Lid", shapes, Pose());
    const unsigned body = lid->getBodyIds().back();
    vtl::CommandManager::inst()->pushInternal(lid);
    const unsigned top = box();
    ASSERT_NE(top, 0u);
    // Unlike NextId, this takes the ids out of use, so the XML can name the device and its link
    // before either exists.
    const unsigned device = sdf::SdfManager::GenerateNextId();
    const unsigned link = sdf::SdfManager::GenerateNextId();
    // The device is described as text with one link that has the box as its child. The station
    // around it is just the wrapper needed to parse it.
    auto element = sdf::SDF::ReadSdfFromString(
                       "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><device id=\"" + std::to_string(device) +
                       "\"><name>Turntable</name><link id=\"" + std::to_string(link) + "\"><name>base</name><child>" +
                       std::to_string(top) + "</child></link></device></station></sdf>")
                       ->Root()->get("station")->get("device");
    // Detached first, so that the device handed over no longer hangs in the temporary station it
    // was parsed in.
    element->removeFromParent();
    plugin::modeling::MechanismManager::CreateMechanism(element);
    ASSERT_TRUE(openTool(QStringLiteral("createTool"), QStringLiteral("Create Tool")));
    setPos(QStringLiteral("toolFrameEditor"), QVector3D(0, 0, 80));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("addToolFrameButton"))));
    Settle(2);
    Screenshot(QStringLiteral("objects_delete_tool_pane"), actionDialog());
    const std::string toolName = FindByObjectName(QStringLiteral("toolNameInput"))->property("text").toString().toStdString();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Tool>(toolName) != 0; }, 5000));
    const unsigned tool = named<vtl::layout::Tool>(toolName);
    ASSERT_TRUE(dialogClosed());

    ASSERT_TRUE(showLayout());
    auto* commands = vtl::CommandManager::inst();
    // A row of the tree, the id behind it, and what must be unfolded before the row can be seen.
    // Tool and device rows need nothing; the body's row lies below its part.
    struct Case {
        QString row;
        unsigned id;
        std::function<bool()> expandFirst;
    };
    const Case cases[] = {
        {QString::fromStdString(toolName), tool, [] { return true; }},
        {QStringLiteral("Turntable"), device, [] { return true; }},
        {QStringLiteral("Body_3"), body, [] { return expand(QStringLiteral("Lid")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        ASSERT_TRUE(c.expandFirst());
        ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(c.row) != nullptr; }, 5000));
        ASSERT_TRUE(ClickText(c.row));
        QTest::qWait(100);
        // The key is the main window's shortcut: the window must have the
        // focus, which the closed dialog may not have given back yet.
        ASSERT_TRUE(korvelle::test::FocusWindow(window));
        // Compared after the deletion: however many children go with the object, the user gets one
        // step to undo.
        const int before = commands->index();
        QTest::keyClick(window, Qt::Key_Delete);
        // Checked by id, as another object with the same name could keep the row's text in the
        // tree.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(c.id); }, 5000)) << "the Delete key";
        EXPECT_EQ(commands->index(), before + 1);
        Settle(4);
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
        EXPECT_TRUE(sdf::SdfManager::Exists(c.id));
    }
    // Deleting the device took the link above the box away. After the undo the box hangs below
    // that link again, under the same id.
    EXPECT_EQ(sdf::SdfManager::Get(top)->getObjParentId(), link);
    Settle(8);
    Screenshot(QStringLiteral("objects_deleted_and_back"));
}

// Makes a line of known length, places a point at a distance along it and then measures the same
// edge. Both panes get the edge through pickEdge, so no pixel has to be found in the view.
TEST_F(ObjectsWindowTest, APointOnAnEdgeAndTheEdgesLength)
{
    ASSERT_TRUE(openFromMenu(QStringLiteral("createCurve"), QStringLiteral("Line"), QStringLiteral("Create Line")));
    const std::string lineName = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
    setPos(QStringLiteral("endPoint"), QVector3D(100, 0, 0));
    // Create is off until the line can be built; the wait covers the time the new end point needs
    // to arrive.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createButton"))->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(lineName) != 0; }, 5000));
    ASSERT_TRUE(dialogClosed());
    const unsigned line = named<vtl::layout::Part>(lineName);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(line)->getBodies().front()->getId();
    const TopoDS_Edge edge = firstEdge(body);
    ASSERT_FALSE(edge.IsNull());

    ASSERT_TRUE(openTool(QStringLiteral("createPoint"), QStringLiteral("Create Point")));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    EXPECT_FALSE(create->isEnabled()) << "no edge yet";
    EXPECT_FALSE(FindByObjectName(QStringLiteral("previewButton"))->isEnabled());
    // The pointer rests on the disabled button to bring up the reason, which must name the missing
    // edge.
    korvelle::test::HoverAt(actionDialog(), korvelle::test::Centre(create));
    EXPECT_NE(FindShown(QStringLiteral("Pick an edge in the 3D view.")), nullptr);
    Screenshot(QStringLiteral("objects_point_why"), actionDialog());
    pickEdge(body, edge);
    QQuickItem* curve = FindByObjectName(QStringLiteral("curveInput"));
    // For a line part called P the field reads "P - Body - edge", and the point made from it is
    // called "P - Body - edge - point". The two names below depend on this pattern.
    const QString edgeName = QString::fromStdString(lineName) + QStringLiteral(" - Body - edge");
    ASSERT_TRUE(QTest::qWaitFor([&] { return curve->property("text").toString() == edgeName; }, 3000))
        << curve->property("text").toString().toStdString();
    FindByObjectName(QStringLiteral("distanceInput_box"))->setProperty("value", 25);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(4);
    Screenshot(QStringLiteral("objects_point_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    const std::string pointName = edgeName.toStdString() + " - point";
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(pointName) != 0; }, 5000));
    // The distance is counted along the edge from its start, so 25 on a line along X is (25, 0, 0)
    // in the line's own frame. Multiplying by its pose gives the place in the world.
    const auto expected = sdf::GetPose(line) * vtl::rob::PosTemplate<double>(25, 0, 0);
    const auto placed = sdf::GetPose(named<vtl::layout::Part>(pointName)).pos;
    // The distance is squared, so the limit of 1e-6 allows an error of 0.001.
    EXPECT_LT(placed.squaredDistance(expected), 1e-6) << placed.x << " " << placed.y << " " << placed.z << " for "
                                                      << expected.x << " " << expected.y << " " << expected.z;
    EXPECT_TRUE(dialogClosed());

    // The bar holds more tools than a 1280 pixel window is wide: the wheel
    // over it brings its last tool, Measure, into reach.
    ASSERT_TRUE(ScrollToolIntoView(QStringLiteral("measure")));
    Screenshot(QStringLiteral("objects_bar_scrolled"));
    ASSERT_TRUE(openTool(QStringLiteral("measure"), QStringLiteral("Measure Object")));
    pickEdge(body, edge);
    QQuickItem* results = FindByObjectName(QStringLiteral("resultsText"));
    ASSERT_NE(results, nullptr);
    // The whole text is compared, with its padding and unit, so a change of layout fails here as
    // well as a wrong length.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->property("text").toString() == "Length:        100 (mm)"; }, 3000))
        << results->property("text").toString().toStdString();
    Settle(4);
    Screenshot(QStringLiteral("objects_measure_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("okButton"))));
    EXPECT_TRUE(dialogClosed());
    Settle(8);
    Screenshot(QStringLiteral("objects_point_created"));
}

// A 200 mm square face with a round hole of radius 20 at the origin, as a
// part; its body's id.
unsigned flange()
{
    BRepBuilderAPI_MakeFace square(gp_Pln(gp::XOY()), -100, 100, -100, 100);
    const TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 20)).Edge()).Wire();
    // An inner wire must run against the outer one to leave the disk out of the face. The circle
    // is made in the same sense as the square's border and is therefore turned round.
    square.Add(TopoDS::Wire(hole.Reversed()));
    std::vector<TopoDS_Shape> shapes{square.Face()};
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Flange", shapes, Pose());
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);
    return body;
}

// A part of one body made of the shape, shown and framed in the view as the
// user's focus frames it; the body's id, 0 when it does not show.
unsigned partInView(const char* name, const TopoDS_Shape& shape, const Pose& pose)
{
    auto* made = new plugin::modeling::CreatePartMultiBodyCommand(name, {shape}, pose);
    // Part and body have separate ids: the camera is sent to the part, while the view's visuals
    // and picks go by the body.
    const unsigned part = made->getPartId();
    const unsigned body = made->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(made);
    // The visual appears some time after the command has run. Focusing before that could find
    // nothing to frame.
    if (!QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(body); }, 5000))
        return 0;
    Settle(4);
    vtl::gui::StationDataModel::Get()->focusObject(part);
    // Callers look up pixels on the body, and these hold only once the camera has stopped moving.
    if (!korvelle::test::WaitForCameraAtRest())
        return 0;
    Settle(8);
    return body;
}

// The edge tools, each with the input of its size.
struct EdgeTool {
    const char* tool;
    const char* title;
    const char* sizeInput;
};
// The order matters: the test of failing builds reads this array by index next to its list of
// expected messages, fillet first and chamfer second.
constexpr EdgeTool kEdgeTools[] = {{"createFillet", "Create Fillet", "radiusInput_box"},
                                   {"createChamfer", "Create Chamfer", "length1Input_box"}};

// Two clicks in the 3D view, each snapped to a corner of a 30 x 40 sheet:
// their distance shows there, in the view.
TEST_F(ObjectsWindowTest, TheMeasurePaneMeasuresTheDistanceBetweenTwoClickedCorners)
{
    // The sheet stands far from the origin in x and y. The offset is taken off again when picks
    // are compared with positions on the sheet.
    const vtl::rob::PosTemplate<double> at(3000, 3000, 0);
    const unsigned body = partInView("Sheet", BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 30, 0, 40).Face(), Pose(at, {}));
    ASSERT_NE(body, 0u);

    ASSERT_TRUE(korvelle::test::ScrollToolIntoView(QStringLiteral("measure")));
    ASSERT_TRUE(openTool(QStringLiteral("measure"), QStringLiteral("Measure Object")));
    QQuickItem* kind = FindByObjectName(QStringLiteral("measureModeBox"));
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(ClickItem(kind));
    ASSERT_TRUE(ClickText(QStringLiteral("Distance")));
    auto* tools = vtl::gui::GeometryToolsModel::Get();
    // Choosing the entry reaches the tools model with a delay. A click in the view before that
    // would not yet count as a distance point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools->getMeasureMode() == vtl::gui::GeometryMeasureModel::Distance; }, 3000));
    // Clicks land on corners only when snapped to them.
    tools->setSnapMode(vtl::gui::GeometrySnapModel::End);

    QQuickItem* view = korvelle::test::StationViewArea();
    // Finds a pixel whose ray hits this sheet within 3 of the given spot, in the sheet's own
    // coordinates. Height is left out, as the sheet is flat.
    auto near = [&](double x, double y) {
        return korvelle::test::ViewPixel(view, [&](const vtl::gui::ViewPick& pick) {
            const auto p = pick.result.point;
            return pick.hit() && pick.id() == body && std::hypot(p.x - (at.x + x), p.y - (at.y + y)) < 3;
        });
    };
    // The clicks aim about 1 inside the corners on purpose. Taken as they are, (1, 1) to (29, 39)
    // would read about 47.2; snapped to the corners, 30 and 40 give exactly 50.
    ASSERT_TRUE(korvelle::test::ClickInView(view, near(1, 1)));
    ASSERT_TRUE(korvelle::test::ClickInView(view, near(29, 39)));
    const QString said = QStringLiteral("50.00mm, [30.00, 40.00, 0.00]");
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(said) != nullptr; }, 3000));
    Settle(4);
    Screenshot(QStringLiteral("objects_measured_distance"));
    Screenshot(QStringLiteral("objects_measure_kinds_pane"), actionDialog());
    // The tools model is shared by the program, so the snapping set here would otherwise reach
    // into later tests.
    tools->setSnapMode(vtl::gui::GeometrySnapModel::None);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("okButton"))));
    EXPECT_TRUE(dialogClosed());
    EXPECT_EQ(tools->getMeasureMode(), vtl::gui::GeometryMeasureModel::None) << "measuring ends with the pane";
    // The text in the view has to go with the pane, not just the measuring mode.
    EXPECT_TRUE(QTest::qWaitFor([&] { return korvelle::test::FindShownNow(said) == nullptr; }, 3000));
}

// Runs the fillet and the chamfer in turn on the same box. Each result goes to new files and the
// body is pointed at them, so undo has to restore the old address and remove the files, and redo
// has to bring them back.
TEST_F(ObjectsWindowTest, AFilletAndAChamferOnBoxEdgesWriteNewBodyFilesThatUndoDeletes)
{
    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    for (const EdgeTool& c : kEdgeTools) {
        SCOPED_TRACE(c.tool);
        // Kept for the comparison after undo: the body must refer to the same address as before,
        // not to a copy.
        const std::string before = sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri();
        ASSERT_TRUE(openTool(QString::fromLatin1(c.tool), QString::fromLatin1(c.title)));
        FindByObjectName(QString::fromLatin1(c.sizeInput))->setProperty("value", 8);
        // The edge comes from face 1, matching the face index that pickEdge announces.
        pickEdge(body, faceEdge(body));
        QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000)) << "the edge is listed";
        Settle(4);
        Screenshot(QStringLiteral("objects_") + QString::fromLatin1(c.tool) + QStringLiteral("_pane"), actionDialog());
        ASSERT_TRUE(ClickItem(create));
        ASSERT_TRUE(dialogClosed());
        const std::string after = sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri();
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix. The rest of the name is left open.
        EXPECT_EQ(after.rfind("station://data/Body_" + std::to_string(body) + "_new_", 0), 0u) << after;
        // Both paths are worked out now, because after the undo the body no longer refers to these
        // files and the paths could not be asked for.
        const auto files = std::make_pair(vtl::UriToFilePath(after), vtl::UriToFilePath(
                                              sdf::SdfManager::Get<vtl::layout::Body>(body)->getColorUri()));
        EXPECT_TRUE(std::filesystem::exists(files.first));
        EXPECT_TRUE(std::filesystem::exists(files.second));
        ASSERT_TRUE(showLayout());
        Settle(8);
        Screenshot(QStringLiteral("objects_") + QString::fromLatin1(c.tool) + QStringLiteral("_done"));
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
        EXPECT_FALSE(std::filesystem::exists(files.first));
        EXPECT_FALSE(std::filesystem::exists(files.second));
        EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri(), before);
        // Redo must put the geometry file back on disk, since undo has just deleted it.
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
        EXPECT_TRUE(std::filesystem::exists(files.first));
        // The next case works on the plain box again.
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    }
}

// An edge is rounded only on a body the 3D view shows as a solid. The
// pane's edge list takes no edge of a body without one, so the model is
// handed the edge directly.
TEST_F(ObjectsWindowTest, AFilletOfABodyWithoutItsSolidInTheViewChangesNothing)
{
    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    const std::string geometry = sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri();
    // Filled by hand with what a pick would deliver: the body, the face and edge numbers counted
    // from 1, and the edge itself.
    vtl::gui::EdgeData entry;
    entry.bodyId = body;
    entry.faceIndex = 1;
    entry.edge = faceEdge(body);
    entry.edgeIndex = 1;
    auto* scene = vtl::visual::Scene::Get();
    // The visual has to appear first. Removing it too early would do nothing, and it could turn up
    // afterwards while the fillet is tried.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->HasVisual(body); }, 5000));
    scene->removeVisual(body);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene->HasVisual(body); }, 5000));
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->index();
    plugin::modeling::CreateFilletModel fillet;
    fillet.setRadius(8);
    fillet.getEdgeList()->edges.push_back(entry);
    // The refusal is a return value of false. The two checks that follow make sure that neither
    // the body's geometry nor the undo stack was touched on the way.
    EXPECT_FALSE(fillet.create());
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri(), geometry);
    EXPECT_EQ(commands->index(), steps);
}

// Two parts are made by command, one is subtracted from the other through the pane, and the result
// is a new part. The new part takes over the target's pose, so the pieces lie where the beam was.
TEST_F(ObjectsWindowTest, ABoxMinusAKnifeGivesTwoPiecesAtTheBoxsPlace)
{
    std::vector<TopoDS_Shape> beam{plugin::modeling::primitives::Box(100, 10, 10)};
    auto* made = new plugin::modeling::CreatePartMultiBodyCommand("Beam", beam, Pose(vtl::rob::PosTemplate<double>(0, 200, 0), {}));
    vtl::CommandManager::inst()->pushInternal(made);
    // Along x the beam covers 0 to 100 and the knife 45 to 55. The knife is thicker than the beam
    // in the other directions and cuts right through, leaving 45 on each side.
    vtl::CommandManager::inst()->pushInternal(new plugin::modeling::CreatePartCommand(
        "Knife", QVector3D(45, 190, -10), QQuaternion(), plugin::modeling::primitives::Box(10, 30, 30)));
    ASSERT_TRUE(showLayout());
    ASSERT_TRUE(QTest::qWaitFor([] { return FindShown(QStringLiteral("Knife")) != nullptr; }, 5000));
    // The bodies are picked by their rows, which exist in view only once the part rows are
    // unfolded.
    ASSERT_TRUE(expand(QStringLiteral("Beam")));
    ASSERT_TRUE(expand(QStringLiteral("Knife")));

    ASSERT_TRUE(openTool(QStringLiteral("booleanOperation"), QStringLiteral("Boolean Operation:Subtract")));
    QQuickItem* apply = FindByObjectName(QStringLiteral("applyButton"));
    EXPECT_FALSE(apply->isEnabled());
    // The helper returns a description of what is wrong with the button's place in the pane's
    // foot. Comparing the text with an empty one prints that description on failure.
    EXPECT_EQ(testsupport::FootFault(apply, FindByObjectName(QStringLiteral("booleanSubtractPane"))).toStdString(), "");
    // A loaded machine may take the entry late or not at all: the pointer comes in again.
    const auto tipShown = [] {
        return QTest::qWaitFor(
            [] { return FindShown(QStringLiteral("Pick the target body: a body in the object tree.")) != nullptr; },
            2000);
    };
    bool tip = false;
    // Up to three tries of two seconds each. The loop stops at the first success, so a quick
    // machine does not pay for the retries.
    for (int tries = 0; tries < 3 && !tip; ++tries) {
        korvelle::test::HoverAt(actionDialog(), korvelle::test::Centre(apply));
        tip = tipShown();
    }
    EXPECT_TRUE(tip);
    Screenshot(QStringLiteral("objects_boolean_why"), actionDialog());
    // The field clicked last decides what the next tree click fills. Body_1 is the beam's row,
    // since the multi-body command numbers its bodies, and Body is the knife's.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("targetInput"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Body_1")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("cuttingInput"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Body")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return apply->isEnabled(); }, 3000)) << "both bodies picked";
    Settle(2);
    Screenshot(QStringLiteral("objects_boolean_pane"), actionDialog());
    // The result is found by the id it is going to get, so no object may be made between this line
    // and the click.
    const unsigned next = sdf::SdfManager::NextId();
    ASSERT_TRUE(ClickItem(apply));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sdf::SdfManager::Exists<vtl::layout::Part>(next); }, 5000));
    auto* result = sdf::SdfManager::Get<vtl::layout::Part>(next);
    // Both pieces belong to one part, a body each.
    EXPECT_EQ(result->getBodies().size(), 2u);
    EXPECT_TRUE(result->getPose().isApprox(Pose(vtl::rob::PosTemplate<double>(0, 200, 0), {})));
    EXPECT_TRUE(dialogClosed());
    Settle(8);
    Screenshot(QStringLiteral("objects_boolean_done"));
}

// The picks are sent as the view's signals. Faces 1 and 3 of the box share an edge, which is what
// allows them to be joined into one shell.
TEST_F(ObjectsWindowTest, TwoPickedFacesAreExtractedSewnIntoAShell)
{
    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    ASSERT_TRUE(openTool(QStringLiteral("extractFaces"), QStringLiteral("Extract Faces")));
    QQuickItem* extract = FindByObjectName(QStringLiteral("extractButton"));
    EXPECT_FALSE(extract->isEnabled());
    // The 3D view's picks of two neighbouring faces.
    for (unsigned face : {1u, 3u})
        emit vtl::gui::MouseHandler::Get()->faceClicked(body, face, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return extract->isEnabled(); }, 3000));
    Settle(4);
    Screenshot(QStringLiteral("objects_extract_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(extract));
    ASSERT_TRUE(QTest::qWaitFor([] { return named<vtl::layout::Part>("ExtractedFaces") != 0; }, 5000));
    auto* extracted = sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>("ExtractedFaces"));
    ASSERT_EQ(extracted->getBodies().size(), 1u);
    extracted->getBodies().front()->ensureShapeLoaded();
    // The shape type shows that the faces were sewn: a shell is one connected sheet, while loose
    // faces would come as a compound or as separate bodies.
    EXPECT_EQ(extracted->getBodies().front()->getShape().ShapeType(), TopAbs_SHELL);
    EXPECT_TRUE(dialogClosed());
}

// Builds the kernel cannot make: a fillet and a chamfer larger than the box,
// and sections of a face with a hole, which some planes cut in two pieces.
// Nothing is made, and each reports its event in the log.
TEST_F(ObjectsWindowTest, FailingBuildsChangeNothingAndReportTheirEventsInTheLog)
{
    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    const std::string geometry = sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri();
    auto* commands = vtl::CommandManager::inst();
    // The undo position before the attempts. A failed build must leave it alone, or the user could
    // undo a step that did nothing.
    const int steps = commands->index();
    // The status line says why, in words.
    const char* said[] = {"The fillet was not made: these edges cannot be rounded with this radius.",
                          "The chamfer was not made: these edges cannot be bevelled with these sizes."};
    QQuickItem* status = FindByObjectName(QStringLiteral("statusMessage"));
    ASSERT_NE(status, nullptr);
    // The index ties each tool to its message, so both arrays have to keep the same order.
    for (int i = 0; i < 2; ++i) {
        const EdgeTool& c = kEdgeTools[i];
        SCOPED_TRACE(c.tool);
        ASSERT_TRUE(openTool(QString::fromLatin1(c.tool), QString::fromLatin1(c.title)));
        // The size 300 is far beyond the 100 of the box's sides. The pane still accepts it and
        // keeps Create on; the refusal comes from the build itself.
        FindByObjectName(QString::fromLatin1(c.sizeInput))->setProperty("value", 300);
        pickEdge(body, faceEdge(body));
        QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
        ASSERT_TRUE(ClickItem(create));
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->property("text").toString() == QString::fromLatin1(said[i]); },
                                    3000))
            << status->property("text").toString().toStdString();
        Settle(4);
        Screenshot(QStringLiteral("objects_") + QString::fromLatin1(c.tool) + QStringLiteral("_refused"));
        EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Body>(body)->getGeometryUri(), geometry);
        EXPECT_EQ(commands->index(), steps);
        // Nothing was created, so the test closes the pane itself instead of waiting for it to go.
        QMetaObject::invokeMethod(actionDialog(), "close");
        Settle(4);
    }
    // A flange: planes through its hole cut it in two pieces.
    const unsigned flangeBody = flange();
    // Read again, because making the flange was itself a step. The earlier number would no longer
    // fit.
    const int withFlange = commands->index();
    ASSERT_TRUE(openFromMenu(QStringLiteral("createAdvancedCurve"), QStringLiteral("Section Curves"),
                             QStringLiteral("Create Section Curves")));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    emit vtl::gui::MouseHandler::Get()->faceClicked(flangeBody, 1, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    // Preview and Create are both tried on the same faces, and neither may leave a part or an undo
    // step behind.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(4);
    ASSERT_TRUE(ClickItem(create));
    Settle(4);
    // SectionCurve_1 is the name the pane proposes for its first result, so a part made by mistake
    // would carry it.
    EXPECT_EQ(named<vtl::layout::Part>("SectionCurve_1"), 0u);
    EXPECT_EQ(commands->index(), withFlange);
    QMetaObject::invokeMethod(actionDialog(), "close");
    Settle(4);

    ASSERT_TRUE(ClickText(QStringLiteral("Event")));
    ASSERT_NE(FindByObjectName(QStringLiteral("eventLogView")), nullptr);
    // The chamfer has no title of its own: it reports under the one it shares with offsets and
    // cuts. The entries may show late, hence a wait for each.
    for (const char* title : {"Fillet failed", "Offset, chamfer or cut failed", "Section wire cannot be built"})
        EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(QString::fromLatin1(title)) != nullptr; }, 5000)) << title;
    Settle(6);
    Screenshot(QStringLiteral("objects_failed_builds_events"));
}

// The normal run of the pane: Create stays off until faces are picked, the preview is shown, and
// each section becomes a body of one new part.
TEST_F(ObjectsWindowTest, SectionCurvesOfTwoBoxSidesArePreviewedAndCreated)
{
    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    ASSERT_TRUE(openFromMenu(QStringLiteral("createAdvancedCurve"), QStringLiteral("Section Curves"),
                             QStringLiteral("Create Section Curves")));
    const std::string name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString().toStdString();
    EXPECT_EQ(name, "SectionCurve_1");
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    EXPECT_FALSE(create->isEnabled());
    for (unsigned face : {1u, 3u})
        emit vtl::gui::MouseHandler::Get()->faceClicked(body, face, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(8);
    Screenshot(QStringLiteral("objects_section_preview"));
    Screenshot(QStringLiteral("objects_section_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(create));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name) != 0; }, 5000));
    // The box is 100 high: planes every 10 from its bottom to its top.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name))->getBodies().size(), 11u);
    EXPECT_TRUE(dialogClosed());
    Settle(8);
    Screenshot(QStringLiteral("objects_section_created"));
}

// A body whose solid came placed inside a compound keeps the placement on its
// faces: two neighbouring sides clicked in the view are both listed, and each
// section runs across both of them.
TEST_F(ObjectsWindowTest, SectionCurvesRunAcrossTwoClickedSidesOfAPlacedBody)
{
    gp_Trsf up;
    up.SetTranslation(gp_Vec(0, 0, 100));
    // Moved puts the translation on the shape as a location and leaves the geometry where it was.
    // The faces then carry the placement, and code that drops it would look for them 100 too low.
    const unsigned body = partInView("Placed", plugin::modeling::primitives::Box(50, 50, 35).Moved(TopLoc_Location(up)),
                                     Pose(vtl::rob::PosTemplate<double>(-3000, 3000, 0), {}));
    ASSERT_NE(body, 0u);

    ASSERT_TRUE(openFromMenu(QStringLiteral("createAdvancedCurve"), QStringLiteral("Section Curves"),
                             QStringLiteral("Create Section Curves")));
    const std::string name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString().toStdString();
    // The list's model is read straight from the pane to count the accepted faces, which tells
    // more than the button being on.
    QObject* faces = FindByObjectName(QStringLiteral("faceSelection"))->property("model").value<QObject*>();
    ASSERT_NE(faces, nullptr);
    // Two sides the view shows that meet at an edge (sides 1 and 2, 3 and 4 face away from each other).
    QQuickItem* view = korvelle::test::StationViewArea();
    std::vector<std::pair<unsigned, QPointF>> shown;
    for (unsigned side : {1u, 2u, 3u, 4u}) {
        // A negative x marks a side without a visible pixel. Which sides show depends on the
        // camera, so all four are tried.
        const QPointF at = korvelle::test::FacePixel(view, body, side);
        if (at.x() >= 0)
            shown.emplace_back(side, at);
    }
    // One side is taken from the pair 1 and 2, the other from 3 and 4. Members of a pair are
    // opposite each other, so any choice across the pairs gives two sides with a common edge.
    const auto first = std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.first <= 2; });
    const auto second = std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.first >= 3; });
    ASSERT_TRUE(first != shown.end() && second != shown.end()) << "two neighbouring sides show";
    ASSERT_TRUE(korvelle::test::ClickInView(view, first->second));
    // The first face must be listed before the second click, so that a failure points to the click
    // that caused it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return faces->property("faceCount").toInt() == 1; }, 3000));
    ASSERT_TRUE(korvelle::test::ClickInView(view, second->second));
    EXPECT_TRUE(QTest::qWaitFor([&] { return faces->property("faceCount").toInt() == 2; }, 3000))
        << "side " << second->first << " shares an edge with side " << first->first;
    Settle(4);
    Screenshot(QStringLiteral("objects_section_placed_pane"), actionDialog());
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_TRUE(ClickItem(create));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name) != 0; }, 5000));
    // The box is 35 high: planes every 10 from its bottom, each across both 50 wide sides.
    const auto bodies = sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name))->getBodies();
    // Heights 0, 10, 20 and 30 fit below 35, which makes four sections.
    ASSERT_EQ(bodies.size(), 4u);
    for (vtl::layout::Body* curve : bodies) {
        curve->ensureShapeLoaded();
        // Summed over the edges, because a section may consist of one edge per side. Two sides of
        // 50 give 100; a section that reached only one of them would give 50.
        double total = 0;
        for (TopExp_Explorer edge(curve->getShape(), TopAbs_EDGE); edge.More(); edge.Next())
            total += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(TopoDS::Edge(edge.Current())));
        EXPECT_NEAR(total, 100, 1e-6) << curve->getName();
    }
    EXPECT_TRUE(dialogClosed());
}

// The curves depend on a single face, whose pick is enough to turn Create on. No preview button is
// pressed in this test.
TEST_F(ObjectsWindowTest, IsoCurvesOfABoxFaceArePreviewedAndCreated)
{
    const unsigned part = box();
    ASSERT_NE(part, 0u);
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    ASSERT_TRUE(openFromMenu(QStringLiteral("createAdvancedCurve"), QStringLiteral("Iso-parametric Curves"),
                             QStringLiteral("Create Isoparametric Curves")));
    // Read before Create, as the part is looked up under this name once the pane has closed.
    const std::string name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString().toStdString();
    EXPECT_EQ(name, "Isoparametric curves_1");
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("faceInput"))));
    // The top face, which the view shows.
    emit vtl::gui::MouseHandler::Get()->faceClicked(body, 6, Qt::LeftButton, 0);
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000)) << "the face gives curves";
    // Lines of constant U: the order buttons of V are off.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("directionPlusV"))));
    EXPECT_FALSE(FindByObjectName(QStringLiteral("orderPlusV"))->isEnabled());
    Settle(8);
    Screenshot(QStringLiteral("objects_iso_preview"));
    Screenshot(QStringLiteral("objects_iso_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(create));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name) != 0; }, 5000));
    // A 100 mm face, a line every 10 mm.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name))->getBodies().size(), 11u);
    EXPECT_TRUE(dialogClosed());
}

// Uses the face with the hole as the base. Picking that face is enough to turn Create on: the hole
// itself is not picked.
TEST_F(ObjectsWindowTest, RadialCurvesAroundAHoleArePreviewedAndCreated)
{
    const unsigned body = flange();

    ASSERT_TRUE(openFromMenu(QStringLiteral("createAdvancedCurve"), QStringLiteral("Radial Curves"),
                             QStringLiteral("Create Radial Curves")));
    const std::string name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString().toStdString();
    EXPECT_EQ(name, "Radial curves_1");
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    EXPECT_FALSE(create->isEnabled());
    // Both buttons of the foot are checked for their place, and the helper's text says what is
    // wrong if one fails.
    for (const char* button : {"previewButton", "createButton"})
        EXPECT_EQ(testsupport::FootFault(FindByObjectName(QString::fromLatin1(button)),
                                         FindByObjectName(QStringLiteral("createRadialCurvesPane")))
                      .toStdString(),
                  "");
    // Four curves, as the drive settings' "Number" gives them.
    QObject* drive = FindByObjectName(QStringLiteral("driveSettings"))->property("model").value<QObject*>();
    ASSERT_NE(drive, nullptr);
    // The type is set before the value, so that 4.0 is entered as a number of curves and not under
    // the meaning the previous type gave it.
    drive->setProperty("stepoverType", 1);
    drive->setProperty("stepover", 4.0);
    // The base face has its own field, which is clicked ahead of the pick so that the face goes
    // there. Face 1 is the flange's only face.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("baseFaceInput"))));
    emit vtl::gui::MouseHandler::Get()->faceClicked(body, 1, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(8);
    Screenshot(QStringLiteral("objects_radial_preview"));
    Screenshot(QStringLiteral("objects_radial_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(create));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name) != 0; }, 5000));
    // Each curve becomes a body of the new part, so the count equals the number set in the drive
    // settings.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name))->getBodies().size(), 4u);
    EXPECT_TRUE(dialogClosed());
}

} // namespace
