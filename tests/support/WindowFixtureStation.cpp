/*
 * Builds a robot cell on disk, from generated geometry and assembled XML up to a task with
 * operations, and opens it for window tests. Writing takes two passes: the first saves robot and
 * block as plain station data, the second loads that file so that the task can be built on layout
 * objects, then saves again. Two action slots share openController, which the load slot fills and
 * the stop slot detaches, unregisters and deletes. A separate step can later rewrite the saved
 * robot's poses, joint axes and limits.
 */
#include "support/WindowFixtureStation.h"

#include "support/StationXml.h"
#include "task/TaskTestSupport.h"

#include "esys/ActionManager.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "station/Manager.h"
#include "rob/Vec3.h"
#include "station/StationData.h"
#include "task/Manager.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BinTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <BRep_Tool.hxx>
#include <gp_Ax2.hxx>

#include <QObject>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <vector>
#include <fstream>
#include <numbers>
#include <string>

namespace korvelle::test {

namespace {

using Pose = vtl::rob::PoseTemplate<double>;
using Ids = WindowFixtureIds;

Pose turned(double degrees, double x, double y, double z)
{
    // A rotation quaternion, scalar first, holds the half angle, hence pi / 360 instead of pi /
    // 180. For 30 degrees half is about 0.2618, which gives (0.9659, 0, 0, 0.2588), a turn about
    // z.
    const double half = degrees * std::numbers::pi / 360;
    return {vtl::rob::PosTemplate<double>(x, y, z), vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half))};
}

// The box with its four top edges rounded and a vertical hole through it.
TopoDS_Shape machinedBlock()
{
    const double x = 200, y = 150, z = 60;
    TopoDS_Shape box = BRepPrimAPI_MakeBox(x, y, z).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    // The explorer goes face by face and so meets each of the box's 12 edges twice; a top edge is
    // offered to the fillet both times, with the same radius.
    for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
        bool top = true;
        for (TopExp_Explorer vertices(edge, TopAbs_VERTEX); vertices.More(); vertices.Next())
            top = top && std::abs(BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())).Z() - z) < 1e-9;
        if (top)
            fillet.Add(8, edge);
    }
    const TopoDS_Shape rounded = fillet.Shape();
    // The cylinder runs from z = -1 to z = 61, past both faces of the 60 mm block, so that neither
    // cap coincides with a face and the cut goes right through.
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x / 2, y / 2, -1), gp_Dir(0, 0, 1)), 10, z + 2).Shape();
    return BRepAlgoAPI_Cut(rounded, hole).Shape();
}

// A box of that size with its minimum corner at the origin.
void writeStlBox(const std::filesystem::path& file, float x, float y, float z)
{
    const std::array<std::array<float, 3>, 8> c = {{{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                                                    {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}}};
    // Two triangles for each side, wound counter-clockwise as seen from outside so that their
    // normals point outwards: 0, 2, 1 on the bottom gives a normal along -z, 4, 5, 6 on the top
    // one along +z.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<StlTriangle> triangles;
    for (const auto& f : faces)
        triangles.push_back({c[f[0]], c[f[1]], c[f[2]]});
    WriteBinaryStl(file, triangles);
}

// Seven links stacked 110 mm apart, each carrying a grey box (parts 201..207).
std::string robotXml()
{
    std::string xml = "<manipulator id=\"" + std::to_string(Ids::robot) + "\"><name>Robot</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += "<link id=\"" + std::to_string(Ids::robot + 1 + i) + "\"><name>Link_" + std::to_string(i) + "</name>" +
               PoseXml(0, 0, 110.0 * i) + "<child>" + std::to_string(201 + i) + "</child></link>";
    // Joint i connects link i - 1 to link i by id: joint 1 has id 111, parent 101 and child 102.
    // Pose, axis and limits are left out here; ShapeWindowFixtureRobot adds them.
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(Ids::robot + 10 + i) + "\"><name>Joint_" + std::to_string(i) +
               "</name><index>" + std::to_string(i) + "</index><parent>" + std::to_string(Ids::robot + i) +
               "</parent><child>" + std::to_string(Ids::robot + 1 + i) + "</child></joint>";
    xml += "<wrist id=\"" + std::to_string(Ids::wrist) + "\"><name>Wrist</name><parent>" +
           std::to_string(Ids::robot + 7) + "</parent>" + PoseXml(0, 0, 770) + "</wrist></manipulator>";
    // The box in link.stl is 120 wide and starts at its corner, so -60 in x and y centres it on
    // the link's axis. Being 100 high, it leaves a gap of 10 below the next link.
    for (unsigned i = 0; i <= 6; ++i)
        xml += "<part id=\"" + std::to_string(201 + i) + "\"><name>Link_" + std::to_string(i) + "_part</name><parent>" +
               std::to_string(Ids::robot + 1 + i) + "</parent>" + PoseXml(-60, -60, 0) + "<body id=\"" +
               std::to_string(301 + i) + "\"><name>Link_" + std::to_string(i) +
               "_body</name><geometry><file_type>stl</file_type><uri>station://data/link.stl</uri></geometry>"
               "<visual><color_uri>station://data/link_color.xml</color_uri></visual></body></part>";
    return xml;
}

// The station's stand-in controller while it is open.
tasktest::FakeController* openController = nullptr;

} // namespace

Pose WindowFixtureTaskFrame() { return turned(30, 0, -700, 0); }
// On the block's top corner, turned by 20 degrees, in the task frame.
Pose WindowFixtureUframe() { return turned(20, 900, -75, 60).relativeTo(WindowFixtureTaskFrame()); }
Pose WindowFixtureOframe() { return turned(-15, 20, 10, 0); }

void WriteWindowFixtureStation(const std::filesystem::path& file)
{
    vtl::layout::ResetLayout();
    vtl::station::Create(file);
    const auto data = vtl::GetDataDir();
    std::filesystem::create_directories(data);
    {
        std::ofstream out(data / "block.brep", std::ios::binary);
        BinTools::Write(machinedBlock(), out);
    }
    writeStlBox(data / "link.stl", 120, 120, 100);
    std::ofstream(data / "link_color.xml") << "<root><bodycolor><color>#D08020</color></bodycolor></root>";
    std::ofstream(data / "block_color.xml") << "<root><bodycolor><color>#3060C0</color></bodycolor></root>";
    AppendToStation(robotXml() + "<part id=\"" + std::to_string(Ids::block) + "\"><name>Block</name><parent>0</parent>" +
                    PoseXml(900, -75, 0) + "<body id=\"" + std::to_string(Ids::blockBody) +
                    "\"><name>Block_body</name><geometry><file_type>brep</file_type>"
                    "<uri>station://data/block.brep</uri></geometry><visual><color_uri>station://data/block_color.xml</color_uri></visual></body>"
                    "</part>");
    vtl::station::Save();
    // Read while the station is open, because the second pass needs the path after Close.
    const auto saved = vtl::GetStationFile();
    vtl::station::Close();
    vtl::layout::ResetLayout();

    // The task is built on the loaded layout, as the task plug-in does.
    vtl::station::Load(saved);
    vtl::task::Init();
    vtl::layout::Manipulator* robot = vtl::layout::Layout::inst()->manipulators().front();
    // This controller lives on the stack while the registry knows its address, so it has to be
    // removed there before the function returns. The task is given only its id, hence the
    // registration before Build.
    tasktest::FakeController controller(Ids::controller);
    controller.taskFrame = WindowFixtureTaskFrame();
    sdf::SdfManager::Add(&controller);
    auto* task = vtl::task::Task::Build(Ids::task, robot->getName(), robot, robot->getWrist(), Ids::controller);
    vtl::task::WObjDataItem::Build(task, Ids::wobj1,
                                   vtl::rob::WObjData(false, true, "", WindowFixtureUframe(), WindowFixtureOframe()),
                                   "Workobject_1", 0);
    const auto element = task->getElement();
    auto generic = element->appendObject("operation", Ids::genericOperation, "Operation_1");
    generic->set("type", std::string("Generic"));
    generic->set("parent", 0u);
    auto path = element->appendObject("path", Ids::genericPath, "Path_1");
    path->set("parent", Ids::genericOperation);
    auto compound = element->appendObject("operation", Ids::compoundOperation, "Compound_1");
    compound->set("type", std::string("Compound"));
    compound->set("parent", 0u);
    // Saved while the task still exists, so that the file keeps it with its operations. Only then
    // do the task, the controller it names and the station go, in that order.
    vtl::station::Save();
    vtl::task::Remove(task->getId());
    sdf::SdfManager::Remove(Ids::controller);
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

void RegisterWindowFixtureController(QObject* owner)
{
    RegisterWindowFixtureController(owner, [](unsigned id) { return new tasktest::FakeController(id); });
}

void RegisterWindowFixtureController(QObject* owner, std::function<tasktest::FakeController*(unsigned id)> make)
{
    auto* actions = vtl::ActionManager::inst();
    // The slot keeps its own copy of make, so the caller's may go out of scope. The task frame is
    // set after make returns and replaces one that the factory chose.
    actions->registerSlot(QStringLiteral("vtl.loadControllers"), owner, [make] {
        openController = make(Ids::controller);
        openController->taskFrame = WindowFixtureTaskFrame();
        sdf::SdfManager::Add(openController);
        for (vtl::layout::Manipulator* robot : vtl::layout::Layout::inst()->manipulators())
            robot->setController(openController);
    });
    actions->registerSlot(QStringLiteral("vtl.stopAllControllers"), owner, [] {
        // Copied to a vector first, since removing a task may change the collection being walked.
        // Tasks go even when no controller was loaded, as the check for one comes after.
        const auto tasks = vtl::task::GetAllTasks();
        for (vtl::task::Task* task : std::vector<vtl::task::Task*>(tasks.begin(), tasks.end()))
            vtl::task::Remove(task->getId());
        if (!openController)
            return;
        // Nothing may still refer to the controller when it is deleted: the robots let go of it
        // first, then the registry.
        for (vtl::layout::Manipulator* robot : vtl::layout::Layout::inst()->manipulators())
            robot->setController(nullptr);
        sdf::SdfManager::Remove(Ids::controller);
        delete openController;
        openController = nullptr;
    });
}

bool OpenWindowFixtureStation()
{
    // Static, so the folder outlives the call and goes at process exit; a repeated call writes
    // Cell.msln into it again.
    static QTemporaryDir folder;
    const auto file = std::filesystem::path(folder.path().toStdString()) / "Cell.msln";
    WriteWindowFixtureStation(file);
    return vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                    {QString::fromStdString(file.string())}) == QVariant(true);
}

void ShapeWindowFixtureRobot(const std::filesystem::path& file)
{
    using Pose = vtl::rob::PoseTemplate<double>;
    vtl::station::Load(file);
    auto robot = vtl::GetStationElem()->get("manipulator");
    robot->touch("kinematic_configuration")->Set(std::string("RRRRRR"));
    // Origins of joints 1 to 6 in mm. The last three coincide at (800, 0, 1250), so the axes of
    // joints 4, 5 and 6 meet in one point, as in a spherical wrist.
    const double points[6][3] = {{0, 0, 0}, {150, 0, 450}, {150, 0, 1050}, {800, 0, 1250}, {800, 0, 1250}, {800, 0, 1250}};
    unsigned link = 0;
    for (const auto& element : robot->children("link")) {
        // A link sits at the origin of the joint that moves it: link 2 takes points[1], that of
        // joint 2. The base link has no such joint and shares points[0] with link 1. This counts
        // on the links coming in the order in which robotXml wrote them.
        const double* at = points[link == 0 ? 0 : link - 1];
        element->touch("pose")->Set(Pose(vtl::rob::PosTemplate<double>(at[0], at[1], at[2]), {}));
        ++link;
    }
    const double axes[6][3] = {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    for (const auto& joint : robot->children("joint")) {
        const unsigned k = joint->asUInt("index") - 1;
        joint->touch("pose")->Set(Pose(vtl::rob::PosTemplate<double>(points[k][0], points[k][1], points[k][2]), {}));
        joint->touch("axis/xyz")->Set(vtl::rob::Vec3Template<double>(axes[k][0], axes[k][1], axes[k][2]));
        joint->touch("axis/limit/lower")->Set(-170.0);
        joint->touch("axis/limit/upper")->Set(170.0);
    }
    // The wrist lies 100 past the point where the last three axes meet. Its quaternion is a 90
    // degree turn about y, which lays its z axis along +x, the direction of joint 6.
    robot->get("wrist")->touch("pose")->Set(Pose(vtl::rob::PosTemplate<double>(900, 0, 1250),
                                                 vtl::rob::OrientTemplate<double>(0.7071067811865476, 0,
                                                                                  0.7071067811865476, 0)));
    vtl::station::Save();
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

} // namespace korvelle::test
