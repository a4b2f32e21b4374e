/*
 * Builds a small robot program inside a task, saves it as part of a station file, and registers
 * the actions that bring the controller and the tasks back when such a station is opened. The
 * program is made from the bottom up: work objects and tool first, under fixed ids, then a path
 * whose moves name their work objects by id. Writing the file uses a short-lived controller that
 * is taken out before the writer returns; the load action makes another under the same id and
 * keeps it in a file-level pointer until the stop action deletes it.
 */
#include "ProgramFixture.h"

#include "FixtureStation.h"

#include "task/PathTestSupport.h"

#include "esys/ActionManager.h"
#include "layout/Layout.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "station/Manager.h"
#include "task/Manager.h"
#include "task/WObjDataItem.h"

#include <QObject>

#include <cmath>
#include <numbers>

namespace visualtest {

namespace {

using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;

unsigned itemId(const vtl::task::Task& task, const std::string& name)
{
    return tasktest::itemNamed<vtl::task::DataItem>(task, name)->getId();
}

// The station's one controller while it is open.
tasktest::FakeController* openController = nullptr;

} // namespace

PoseTemplate<double> Translation(double x, double y, double z) { return PoseTemplate<double>(PosTemplate<double>(x, y, z)); }

PoseTemplate<double> TurnedAboutZ(double degrees, double x, double y, double z)
{
    // A turn about z is the unit quaternion (cos, 0, 0, sin) of half the angle, so the division is
    // by 360, not 180: 45 degrees gives 0.3927 rad, cosine 0.924 and sine 0.383.
    const double half = degrees * std::numbers::pi / 360;
    return {PosTemplate<double>(x, y, z), vtl::rob::OrientTemplate<double>(std::cos(half), 0, 0, std::sin(half))};
}

void AddWObj(vtl::task::Task* task, unsigned id, unsigned oframeId, const PoseTemplate<double>& uframe,
             const PoseTemplate<double>& oframe)
{
    const vtl::rob::WObjData value(false, true, "", uframe, oframe);
    auto element = vtl::task::DataItem::BuildElement(task->getElement(), id, "wobj" + std::to_string(id), value, false);
    // The object frame's id goes on the element before the item is created from it; the tests
    // later find the frame's visual by this id.
    element->set("oframeid", oframeId);
    element->set("anchor", 0u);
    vtl::task::WObjDataItem::Create(element);
}

PoseTemplate<double> ProgramTaskFrame() { return TurnedAboutZ(30, 0, -700, 0); }

vtl::task::MoveInst* AppendMove(vtl::task::Task* task, vtl::task::Path* path, const MoveSpec& move)
{
    auto next = [] { return sdf::SdfManager::GenerateNextId(); };
    // Numbered from the path's present size, so the first move gets p1. Two paths of one task both
    // start at p1; their targets differ by id only.
    const std::string name = "p" + std::to_string(path->size() + 1);
    unsigned targetId = 0;
    if (move.kind == "MoveAbsJ")
        targetId = vtl::task::JointTargetDataItem::Build(task, next(), {}, name, move.target)->getId();
    else
        targetId = vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(move.target), name)->getId();
    tasktest::ArgList args;
    if (move.kind == "MoveC")
        args.emplace_back("cirpoint",
                          vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(move.circle),
                                                              name + "_via")->getId());
    args.emplace_back("topoint", targetId);
    args.emplace_back("speed", task->getSpeedId("v100"));
    args.emplace_back("zone", itemId(*task, "z10"));
    args.emplace_back("tool", task->getTool0()->getId());
    // The argument needs a real id, so the spec's 0 is replaced by the id of wobj0.
    args.emplace_back("wobj", move.wobj ? move.wobj : task->getWobj0()->getId());
    auto element = tasktest::detached(tasktest::appendInstruction(path->getElement(), next(), move.kind, args));
    // An index equal to the size puts the move at the end. The cast gives null if the kind makes
    // some other instruction.
    return dynamic_cast<vtl::task::MoveInst*>(path->createInstruction(unsigned(path->size()), element));
}

vtl::task::Path* AddProgram(vtl::task::Task* task)
{
    AddWObj(task, ProgramIds::wobj, ProgramIds::oframe, TurnedAboutZ(20, 700, 200, 0), TurnedAboutZ(45, 0, 0, 300));
    AddWObj(task, ProgramIds::wobj2, ProgramIds::oframe2, Translation(-300, 700, 0), Translation(0, 0, 100));
    vtl::task::ToolDataItem::Build(task, ProgramIds::tool,
                                   vtl::rob::ToolData(false, TurnedAboutZ(0, 900, 500, 400), vtl::rob::LoadData()),
                                   "tool9");
    auto* path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), 0);
    // The order gives one joint leg and one linear leg inside the first work object, then a step
    // into the second that no line joins.
    AppendMove(task, path, {"MoveL", Translation(0, 0, 0), ProgramIds::wobj, {}});
    AppendMove(task, path, {"MoveJ", Translation(400, 0, 0), ProgramIds::wobj, {}});
    AppendMove(task, path, {"MoveL", Translation(400, 400, 0), ProgramIds::wobj, {}});
    AppendMove(task, path, {"MoveL", Translation(200, 0, 0), ProgramIds::wobj2, {}});
    return path;
}

void WriteProgramStation(const std::filesystem::path& file)
{
    WriteFixtureStation(file);
    vtl::layout::ResetLayout();
    vtl::station::Load(file);
    vtl::task::Init();
    vtl::layout::Manipulator* robot = vtl::layout::Layout::inst()->manipulators().front();
    auto controller = std::make_unique<tasktest::FakeController>(ProgramIds::controller);
    // Registered as a plain pointer while the unique_ptr keeps ownership, so it has to be
    // unregistered before this function ends.
    sdf::SdfManager::Add(controller.get());
    auto* task = vtl::task::Task::Build(sdf::SdfManager::GenerateNextId(), robot->getName(), robot, robot->getWrist(),
                                        ProgramIds::controller);
    AddProgram(task);
    // The view opens looking at the program from above its front corner.
    const vtl::rob::Vec3Template<double> target(200, 0, 150), eye(1100, -1300, 1050);
    const vtl::rob::DirTemplate<double> back(eye - target);
    // Crossing world z with the view's back axis gives a level right axis, here along (1300, 900,
    // 0). An eye straight above the target would make this product zero.
    const vtl::rob::DirTemplate<double> right(vtl::rob::Vec3Template<double>(0, 0, 1).cross(back));
    const vtl::rob::DirTemplate<double> up(back.cross(right));
    const auto turn = vtl::rob::RotationTemplate<double>::FromAxes(right, up, back);
    vtl::layout::Layout::inst()->updateLastViewPoint(
        PoseTemplate<double>(PosTemplate<double>(eye.x, eye.y, eye.z), vtl::rob::OrientTemplate<double>(turn)));
    // Saved while task and controller still exist; the lines after it take both out again.
    vtl::station::Save();
    vtl::task::Remove(task->getId());
    sdf::SdfManager::Remove(ProgramIds::controller);
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

void RegisterProgramLoadActions(QObject* owner)
{
    auto* actions = vtl::ActionManager::inst();
    actions->registerSlot(QStringLiteral("vtl.loadControllers"), owner, [] {
        openController = new tasktest::FakeController(ProgramIds::controller);
        openController->taskFrame = ProgramTaskFrame();
        sdf::SdfManager::Add(openController);
        for (vtl::layout::Manipulator* robot : vtl::layout::Layout::inst()->manipulators())
            robot->setController(openController);
    });
    actions->registerSlot(QStringLiteral("vtl.loadTasks"), owner, [] {
        vtl::task::Init();
        vtl::task::Load();
    });
    actions->registerSlot(QStringLiteral("vtl.stopAllControllers"), owner, [] {
        const auto tasks = vtl::task::GetAllTasks();
        for (vtl::task::Task* task : std::vector<vtl::task::Task*>(tasks.begin(), tasks.end()))
            vtl::task::Remove(task->getId());
        if (openController) {
            // The robots drop their pointer before the controller is deleted, or they would keep a
            // dangling one.
            for (vtl::layout::Manipulator* robot : vtl::layout::Layout::inst()->manipulators())
                robot->setController(nullptr);
            sdf::SdfManager::Remove(ProgramIds::controller);
            delete openController;
            // Cleared so that a second stop finds no controller and does not delete it twice.
            openController = nullptr;
        }
    });
}

} // namespace visualtest
