// Synchronising a robot task into its controller's "program.u": the check
// tree lists the task's own data and operations, and the checked ones
// replace their namesakes in the module or are inserted before its first
// routine.
#include "ControllerFixture.h"

#include "plugins/controller/model/SynchronizationModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "rob/RobTarget.h"
#include "rob/SpeedData.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"
#include "sdformat/Element.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Manager.h"
#include "task/WObjDataItem.h"
#include "controller/Manager.h"
#include "controller/MotionTask.h"
#include "motion/MotionController.h"
#include "simulation/Manager.h"
#include "simulation/Simulation.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace synchronization_test {
namespace {

namespace fs = std::filesystem;
using plugin::controller::SynchronizationModel;
using vtl::gui::TreeItem;
using vtl::gui::TreeItemType;
using Pose = vtl::rob::PoseTemplate<double>;

// Both reads and writes in these tests go through binary streams, so line ends are compared byte
// for byte. A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& piece)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The smallest module the tests insert into: a leading comment and one routine. "VOID main()" is
// the first routine here, so it marks the place the inserted pieces must come before.
const std::string kProgram = "// the robot program\n\nVOID main()\nEND\n";

// Every test starts from the same station: a task holding tool1, speed1 and wobj1 and no
// operations added by this class, with the program file reset to kProgram. Tests add operations
// through the helpers, load a SynchronizationModel after that, synchronise, and then judge the
// result by the text of the file.
class SynchronizationTest : public RobotControllerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next lines already use its controller.
        RobotControllerTest::SetUp();
        vtl::task::Init();
        task = controller->getRobotTask(controller->getId());
        // front() needs at least one module, so the fixture relies on the controller coming with
        // one.
        program = vtl::controller::GetModules(task->getId()).front() / "program.u";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so
        // whatever reads the file next sees the whole text. The tests below rely on the same when
        // they overwrite the file.
        std::ofstream(program, std::ios::binary) << kProgram;
        auto next = [] { return sdf::SdfManager::GenerateNextId(); };
        // The z offset of 150 is used again in targetAt of the planning test, which works out
        // targets for this tool by hand. Change both together.
        tool1 = vtl::task::ToolDataItem::Build(task, next(), vtl::rob::ToolData(true, Pose({0, 0, 150}), {}), "tool1");
        speed1 = vtl::task::SpeedDataItem::Build(task, next(), vtl::rob::SpeedData(300, 500, 5000, 1000), "speed1");
        vtl::rob::WObjData wobj;
        // A pure shift without rotation. That is why targetAt can convert a position into this
        // frame by subtracting 800 from x and adding 200 to y.
        wobj.uframe.pos = {800, -200, 0};
        wobj1 = vtl::task::WObjDataItem::Build(task, next(), wobj, "wobj1", 0);
        using B = vtl::broker::SignalBrokerPrivate;
        // Connected last, so nothing built above is counted. Signals that report a clean station
        // are ignored; changedMarks counts those that report a change.
        QObject::connect(B::inst(), &B::cleanChanged, &receiver, [this](bool clean) {
            if (!clean)
                ++changedMarks;
        });
    }

    // The type and parent are written into the element before Create, which gets nothing but that
    // element. A parent of 0 means top level. Any other value must be the id of an existing
    // compound operation, because the result of the cast is used directly; the new operation is
    // then also added to that compound's children.
    vtl::task::Operation* operation(const std::string& type, const std::string& name, unsigned parent = 0)
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto element = task->getElement()->appendObject("operation", id, name);
        element->set("type", type);
        element->set("parent", parent);
        auto* made = vtl::task::Operation::Create(element);
        if (parent)
            dynamic_cast<vtl::task::CompoundOperation*>(sdf::SdfManager::Get<vtl::task::Operation>(parent))
                ->addChildOperation(made);
        return made;
    }

    // One instruction of a taught path: a move of the type to a target of
    // that name, or an action instruction when the type is empty.
    struct Step {
        std::string type;
        // Target and name are read for moves alone; an action step leaves them at their defaults.
        vtl::rob::RobTarget target;
        std::string name;
    };

    // A generic operation whose path moves to the given x values; a
    // negative x stands for an action instruction. Moves carry the name the
    // system's own commands give a linear move, unless `moveName` says
    // otherwise (a station written elsewhere).
    vtl::task::Operation* generic(const std::string& name, const std::vector<double>& xs, unsigned parent = 0,
                                  bool userTaught = false, const std::string& moveName = "movel")
    {
        // Translates the numbers into steps: {100, -1, 200} becomes a move to p100, an action and
        // a move to p200. Zero counts as a move.
        std::vector<Step> steps;
        for (const double x : xs) {
            Step step;
            if (x >= 0) {
                step.type = moveName;
                step.target.pos = {x, 0, 400};
                // The name drops any fraction, so 100 and 100.5 would both give p100. The tests
                // use whole numbers.
                step.name = "p" + std::to_string(int(x));
            }
            steps.push_back(step);
        }
        return taught(name, steps, parent, userTaught);
    }

    // A generic operation whose path holds the steps, moving with tool1 and
    // wobj1 at speed1 and z10.
    vtl::task::Operation* taught(const std::string& name, const std::vector<Step>& steps, unsigned parent = 0,
                                 bool userTaught = false)
    {
        // The cast is unchecked and relies on the type "Generic" being created as a path
        // operation.
        auto* made = static_cast<vtl::task::PathOperation*>(operation("Generic", name, parent));
        auto pathElement = task->getElement()->appendObject("path", sdf::SdfManager::GenerateNextId(), name + "_path");
        pathElement->set("parent", made->getId());
        vtl::task::Path* path = made->createPath(pathElement);
        for (const Step& step : steps) {
            std::shared_ptr<sdf::Element> element;
            if (step.type.empty()) {
                // An action carries its arguments as text, while a move below carries ids of data
                // items.
                element = path->getElement()->appendObject("instruction", sdf::SdfManager::GenerateNextId(), "ActionInst");
                element->appendObject("argument", sdf::SdfManager::GenerateNextId(), "display")->set("value", std::string("Wait"));
                element->appendObject("argument", sdf::SdfManager::GenerateNextId(), "content")->set("value", std::string("! wait"));
            } else {
                // The target has to exist as a data item first, because the "topoint" argument
                // stores its id.
                auto* target = vtl::task::RobTargetDataItem::Build(task, sdf::SdfManager::GenerateNextId(), step.target,
                                                                   step.name);
                element = path->getElement()->appendObject("instruction", sdf::SdfManager::GenerateNextId(), step.type);
                // The target, tool1, speed1 and wobj1 were built by this class, so their ids are
                // at hand. The zone z10 was not, and is looked up by name among the task's items.
                for (const auto& [arg, id] : std::vector<std::pair<std::string, unsigned>>{
                         {"topoint", target->getId()},
                         {"speed", speed1->getId()},
                         {"zone", itemNamed("z10")},
                         {"tool", tool1->getId()},
                         {"wobj", wobj1->getId()}})
                    element->appendObject("argument", sdf::SdfManager::GenerateNextId(), arg)->set("value", id);
                // Marks the move as taught by the user. The tree test reads the same word back as
                // the status of the move's row.
                if (userTaught)
                    element->set("source", std::string("user"));
            }
            // The element was created below the path's element to get an id and arguments, and is
            // taken out again before createInstruction receives it. The shared pointer keeps it
            // alive in between. Passing the current size as the index appends it, so the
            // instructions keep the order of the steps.
            element->removeFromParent();
            path->createInstruction(static_cast<unsigned>(path->size()), element);
        }
        return made;
    }

    // Returns the first item of that name, or 0 when there is none.
    unsigned itemNamed(const std::string& name) const
    {
        for (const vtl::task::DataItem* item : task->getDataItems())
            if (item->getName() == name)
                return item->getId();
        return 0;
    }

    // The result is null for an id without a row, so tests assert on it before reading the row.
    TreeItem* row(SynchronizationModel& model, unsigned id) { return model.storage().findById(id); }

    // The task and the three items below are plain pointers that SetUp fills in; nothing in this
    // class deletes them.
    vtl::task::Task* task = nullptr;
    fs::path program;
    vtl::task::DataItem* tool1 = nullptr;
    vtl::task::DataItem* speed1 = nullptr;
    vtl::task::DataItem* wobj1 = nullptr;
    // Context object for the signal connections: Qt drops them when it is destroyed.
    QObject receiver;
    // Runs on through a whole test, so a later expectation includes the earlier synchronisations.
    int changedMarks = 0;
};

TEST_F(SynchronizationTest, TheTreeListsTheTasksOwnDataAndItsOperations)
{
    // The action sits between the two moves, so the test can tell whether instruction rows keep
    // the path's order and whether a non-move gets its own row type.
    auto* op = generic("op1", {100, -1, 200}, 0, true);
    auto* compound = operation("Compound", "comp");
    auto* child = generic("child1", {300}, compound->getId());
    auto* bare = operation("Generic", "bare");

    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    EXPECT_EQ(model.columnCount(), 4);
    TreeItem* taskRow = row(model, task->getId());
    ASSERT_NE(taskRow, nullptr);
    // The groups have an order of their own, not the order of creation: SetUp builds tool1 first,
    // yet its group is second. Group 2, the speeds, is checked below by its size alone.
    ASSERT_EQ(taskRow->childCount(), 4);
    EXPECT_EQ(taskRow->child(0)->getText(), "Workobject");
    EXPECT_EQ(taskRow->child(1)->getText(), "Tooldata");
    EXPECT_EQ(taskRow->child(3)->getText(), "Operations");
    // Only the task's own items: the built-in tool0, wobj0 and speeds stay out.
    ASSERT_EQ(taskRow->child(1)->childCount(), 1);
    EXPECT_EQ(taskRow->child(1)->child(0)->getId(), tool1->getId());
    EXPECT_EQ(taskRow->child(2)->childCount(), 1);
    EXPECT_EQ(taskRow->child(0)->childCount(), 1);

    // The path below its operation, every instruction below the path.
    TreeItem* opRow = row(model, op->getId());
    ASSERT_NE(opRow, nullptr);
    ASSERT_EQ(opRow->childCount(), 1);
    EXPECT_EQ(opRow->child(0)->getItemType(), int(TreeItemType::Path));
    ASSERT_EQ(opRow->child(0)->childCount(), 3);
    const TreeItem* move = opRow->child(0)->child(0);
    EXPECT_EQ(move->getItemType(), int(TreeItemType::MoveL));
    // A freshly loaded row starts checked. The other tests depend on this, since they synchronise
    // right after loadTask without checking anything.
    EXPECT_EQ(move->getCheckState(), Qt::Checked);
    EXPECT_EQ(move->getStatus(), "user");
    // Two cells of the same row are read through the model's own interface: column 2 shows the
    // check state and column 3 gives the id of the task.
    EXPECT_EQ(model.data(model.indexFromItem(move).siblingAtColumn(2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.indexFromItem(move).siblingAtColumn(3), vtl::gui::TreeModel::TaskIdRole).toUInt(),
              task->getId());
    EXPECT_EQ(opRow->child(0)->child(1)->getItemType(), int(TreeItemType::ActionInst));
    // The compound holds its child; a top-level operation without a path still shows.
    ASSERT_NE(row(model, child->getId()), nullptr);
    // Compared by pointer: the child must hang directly below the compound's row, not below the
    // group.
    EXPECT_EQ(row(model, child->getId())->parentItem(), row(model, compound->getId()));
    ASSERT_NE(row(model, bare->getId()), nullptr);
    EXPECT_EQ(row(model, bare->getId())->childCount(), 0);
    EXPECT_EQ(model.getModuleNames().size(), 1);
}

TEST_F(SynchronizationTest, CheckedRowsAreInsertedBeforeTheFirstRoutineAndARerunReplacesThem)
{
    generic("op1", {100, -1, 200}, 0, true);
    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    ASSERT_TRUE(model.syncToUlvar()) << model.lastMessage().toStdString();
    EXPECT_TRUE(model.lastMessage().isEmpty()) << model.lastMessage().toStdString();
    const std::string first = readFile(program);
    for (const char* piece : {"CONST tooldata tool1 :=", "CONST speeddata speed1 :=", "CONST wobjdata wobj1 :=",
                              "VOID op1()"})
        EXPECT_EQ(count(first, piece), 1u) << piece << " in\n" << first;
    // Together these two checks fix the order in the file: data declarations, then op1, then main.
    // Each declaration thus stands before the routine that may use it.
    EXPECT_LT(first.find("VOID op1()"), first.find("VOID main()")) << first;
    EXPECT_LT(first.find("CONST tooldata"), first.find("VOID op1()")) << first;
    // Two moves, the action gives no line; a user-taught move keeps a literal target.
    const std::string procedure = first.substr(first.find("VOID op1()"));
    // The text is cut from op1's header to the next "END", so a call in another routine could not
    // be counted. The steps {100, -1, 200} must give exactly two calls.
    EXPECT_EQ(count(procedure.substr(0, procedure.find("END")), "movel({{"), 2u) << procedure;
    EXPECT_EQ(count(first, "p100"), 0u) << first;
    // Four pieces were written, yet the station is marked changed once: the mark belongs to the
    // synchronisation, not to the piece.
    EXPECT_EQ(changedMarks, 1);

    // Again, after a change of the tool: the same four pieces, replaced.
    auto data = tool1->getValue<vtl::rob::ToolData>();
    // No other number this test sets up is 250, so finding it in the second text shows that the
    // new tool value was written.
    data.tframe.pos.z = 250;
    tool1->setValue(data);
    // The model is not loaded again in between, so the second run has to pick up the tool's new
    // value by itself. Counts of one afterwards show that the old pieces were replaced and not
    // joined by a second copy.
    ASSERT_TRUE(model.syncToUlvar());
    const std::string second = readFile(program);
    for (const char* piece : {"CONST tooldata tool1 :=", "CONST speeddata speed1 :=", "CONST wobjdata wobj1 :=",
                              "VOID op1()", "VOID main()"})
        EXPECT_EQ(count(second, piece), 1u) << piece << " in\n" << second;
    EXPECT_NE(second.find("250"), std::string::npos) << second;
}

TEST_F(SynchronizationTest, UncheckedRowsLeaveTheirDeclarationsAsTheyAre)
{
    // The module declares tool1 with z 1 while the task's tool1 has z 150, so an overwritten
    // declaration would show at once.
    const std::string old =
        "CONST tooldata tool1 := " + vtl::rob::ToolData(true, Pose({0, 0, 1}), {}).toString() + ";\n";
    std::ofstream(program, std::ios::binary) << old << "\nVOID main()\nEND\n";
    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    // Clears the tool's row and nothing else. The check on speed1 below shows that the
    // synchronisation really ran and did not merely leave the whole file alone.
    model.setCheckStateRecursively(int(tool1->getId()), Qt::Unchecked);
    ASSERT_TRUE(model.syncToUlvar());
    const std::string text = readFile(program);
    EXPECT_NE(text.find(old), std::string::npos) << text;
    EXPECT_EQ(count(text, "CONST speeddata speed1"), 1u) << text;
}

TEST_F(SynchronizationTest, ACompoundWritesItsChildrenAndACallerOfThemInRowOrder)
{
    auto* compound = operation("Compound", "comp");
    generic("child1", {100}, compound->getId());
    generic("child2", {200}, compound->getId());
    operation("Generic", "bare");
    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    ASSERT_TRUE(model.syncToUlvar());
    const std::string text = readFile(program);
    EXPECT_EQ(count(text, "VOID child1()"), 1u) << text;
    EXPECT_EQ(count(text, "VOID child2()"), 1u) << text;
    ASSERT_EQ(count(text, "VOID comp()"), 1u) << text;
    // The whole routine is compared as one string, which covers the order of the calls, the indent
    // of four spaces and that nothing else is in the body.
    EXPECT_NE(text.find("VOID comp()\n    child1();\n    child2();\nEND\n"), std::string::npos) << text;
    // A top-level operation without a path writes nothing.
    EXPECT_EQ(count(text, "bare"), 0u) << text;
}

// The entry routine is the user's: a synchronisation writes only its own
// pieces and leaves compiling to the user's save.
TEST_F(SynchronizationTest, TheEntryRoutineIsLeftAsItIsAndNoCompileIsAsked)
{
    generic("op1", {100}, 0);
    auto* compound = operation("Compound", "comp");
    generic("child1", {200}, compound->getId());
    // Holds a commented-out call, so a synchronisation that edited the entry routine, or that took
    // the comment for a real call, would change this text.
    const std::string entry = "VOID main()\n    // op1();\nEND\n";
    int compiles = 0;
    using B = vtl::broker::SignalBrokerPrivate;
    QObject::connect(B::inst(), &B::taskNeedCompile, &receiver, [&](uint, uint) { ++compiles; });
    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    // The first round has an entry routine, the second a module whose one routine is not main. The
    // file is overwritten each round, so the second starts without the pieces of the first.
    for (const std::string& before : {entry, std::string("VOID other()\nEND\n")}) {
        SCOPED_TRACE(before);
        std::ofstream(program, std::ios::binary) << before;
        ASSERT_TRUE(model.syncToUlvar()) << model.lastMessage().toStdString();
        const std::string text = readFile(program);
        EXPECT_EQ(count(text, "VOID op1()"), 1u) << text;
        // The header "VOID op1()" has no semicolon and does not match, so this counts calls alone:
        // one in the first round, from the comment, and none in the second.
        EXPECT_EQ(count(text, "op1();"), count(before, "op1();")) << "no call added:\n" << text;
        EXPECT_EQ(count(text, "comp();"), 0u) << text;
        // The earlier text must survive in one stretch: new pieces may go in front of it but not
        // into it.
        EXPECT_NE(text.find(before), std::string::npos) << text;
    }
    // The file now holds the second round's result, the module that never had a main.
    EXPECT_EQ(count(readFile(program), "main"), 0u) << "no entry routine is made:\n" << readFile(program);
    EXPECT_EQ(compiles, 0);
    // One mark for each of the two rounds.
    EXPECT_EQ(changedMarks, 2);
}

TEST_F(SynchronizationTest, ASynchronisedMoveLineLeadsBackToItsInstruction)
{
    // Puts another move ahead of op1 in the file. A lookup that counted moves from the top of the
    // file, and not from the start of the routine, would be one off for op1.
    generic("op0", {50}, 0);
    auto* op = static_cast<vtl::task::PathOperation*>(generic("op1", {100, -1, 200, 300}, 0));
    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    ASSERT_TRUE(model.syncToUlvar());
    std::vector<unsigned> moves;
    // The path holds four instructions, but the action writes no line, so just the three moves can
    // be matched with lines.
    for (vtl::task::Instruction* instruction : op->getPath()->getInstructions())
        if (auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction))
            moves.push_back(move->getId());
    ASSERT_EQ(moves.size(), 3u);
    // The lines (from 1) of op1's move calls, in order.
    std::istringstream text(readFile(program));
    std::vector<std::uint32_t> lines;
    bool inside = false;
    std::uint32_t number = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        // Every routine header switches the flag again, so moves of op0 are left out. After the
        // loop, number is the count of lines in the file and serves below to build a line past its
        // end.
        if (line.rfind("VOID ", 0) == 0)
            inside = line == "VOID op1()";
        else if (inside && line.find("movel(") != std::string::npos)
            lines.push_back(number);
    }
    ASSERT_EQ(lines.size(), 3u) << readFile(program);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(vtl::controller::ProgramLineInstruction(task->getId(), program, lines[i]), moves[i]) << i;
    // Lines that are no synchronised move: the header, main's calls, past the end.
    EXPECT_EQ(vtl::controller::ProgramLineInstruction(task->getId(), program, lines[0] - 1), 0u);
    EXPECT_EQ(vtl::controller::ProgramLineInstruction(task->getId(), program, number + 5), 0u);
    // Lines count from 1, so 0 names no line.
    EXPECT_EQ(vtl::controller::ProgramLineInstruction(task->getId(), program, 0), 0u);

    // Edited by hand: a line leads to a move only while it still reads as
    // that move was written; any other move line is known by its place only.
    const std::string synchronised = readFile(program);
    // Returns line n, counted from 1, without its line end.
    auto lineAt = [&](std::uint32_t n) {
        std::istringstream in(synchronised);
        std::string line;
        for (std::uint32_t i = 0; i < n && std::getline(in, line);)
            ++i;
        return line;
    };
    // Replaces the first text equal to line n, which works because the moves go to different x
    // values and no two lines are alike. The replacement has to bring its own line end.
    auto replaced = [&](std::uint32_t n, const std::string& with) {
        const std::string old = lineAt(n) + "\n";
        std::string text = synchronised;
        text.replace(text.find(old), old.size(), with);
        return text;
    };
    std::string movej = lineAt(lines[0]);
    // The 6 is the length of "movel(", so the target and the other arguments stay as written.
    movej.replace(movej.find("movel("), 6, "movej(");
    struct Edit {
        const char* what;
        std::string text;
        // each move line of the edited text and the move it leads to
        std::vector<std::pair<std::uint32_t, unsigned>> expected;
    };
    // The expected ids follow from matching by place and then by text. With the first move
    // commented out, the second line stands in the first place, its text differs, and the third
    // fares alike: both give 0. A joint move still fills its place, so the others keep theirs. A
    // copy of the third move in front shifts all lines down by one and puts each text in a wrong
    // place, so all four give 0. Trailing blanks and a carriage return do not count as a
    // difference.
    const std::vector<Edit> edits = {
        {"the first move commented out", replaced(lines[0], "    //" + lineAt(lines[0]).substr(4) + "\n"),
         {{lines[1], 0u}, {lines[2], 0u}}},
        {"the first move made a joint move", replaced(lines[0], movej + "\n"),
         {{lines[0], 0u}, {lines[1], moves[1]}, {lines[2], moves[2]}}},
        {"a move put before the first", replaced(lines[0], lineAt(lines[2]) + "\n" + lineAt(lines[0]) + "\n"),
         {{lines[0], 0u}, {lines[0] + 1, 0u}, {lines[1] + 1, 0u}, {lines[2] + 1, 0u}}},
        {"only blanks after a line changed", replaced(lines[1], lineAt(lines[1]) + "  \r\n"),
         {{lines[0], moves[0]}, {lines[1], moves[1]}, {lines[2], moves[2]}}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Each edit starts from the same synchronised text and is not synchronised again, so the
        // lookup meets the changed file with the moves as they were last written.
        std::ofstream(program, std::ios::binary) << edit.text;
        for (const auto& [line, move] : edit.expected)
            EXPECT_EQ(vtl::controller::ProgramLineInstruction(task->getId(), program, line), move) << line;
    }
}

// A run of the module exactly as synchronised: a joint move with a zone,
// then a linear move whose axis 1 would turn by 185 degrees. The planning
// check fails while the joint move still plays, and the event names the
// linear move's target, as the program output names its line.
TEST_F(SynchronizationTest, AMoveThatFailsItsPlanningIsTheOneTheEventAndTheOutputName)
{
    using vtl::rob::RobJoint;
    auto& motion = vtl::controller::GetMotionTask(task->getId())->getMotionController();
    const vtl::rob::RobotConfig config = motion.getConfig();
    // Axis 1 starts at -160. The joint move takes it to -170, a short turn that can be planned,
    // and the linear move then asks for 15, which is 185 degrees away.
    motion.setRobJoint(RobJoint(-160, 20, -10, 30, 45, 20));
    simtest::drain();
    // tool1's tool centre in wobj1 at the joint values
    auto targetAt = [&](const RobJoint& q) {
        // The flange pose times the tool's offset gives the tool centre; the next line shifts it
        // into wobj1. The orientation needs no change because wobj1 is not rotated.
        Pose tcp = motiontest::flange(config, q) * Pose({0, 0, 150});
        tcp.pos = {tcp.pos.x - 800, tcp.pos.y + 200, tcp.pos.z};
        vtl::rob::RobTarget target(tcp);
        // The configuration is taken from the same joint values, so the target also carries the
        // arm posture it was computed from and not just a pose.
        target.confData = vtl::rob::ConfData::FromRobJoint(q, config);
        return target;
    };
    auto* op = static_cast<vtl::task::PathOperation*>(
        taught("Path_10", {{"movej", targetAt(RobJoint(-170, 20, -10, 30, 45, 20)), "Target_1"},
                           {"movel", targetAt(RobJoint(15, 20, -10, 30, 45, 20)), "Target_2"},
                           {"movel", targetAt(RobJoint(20, 25, -10, 30, 45, 20)), "Target_3"}}));
    std::vector<unsigned> moves;
    // No cast is needed here, since all three steps are moves: moves[0] is the joint move and
    // moves[1] the one that must fail.
    for (vtl::task::Instruction* instruction : op->getPath()->getInstructions())
        moves.push_back(instruction->getId());
    ASSERT_EQ(moves.size(), 3u);
    // The user's entry routine runs the path.
    std::ofstream(program, std::ios::binary) << "VOID main()\n    Path_10();\nEND\n";
    SynchronizationModel model;
    model.loadTask(int(task->getId()));
    // Synchronising comes before compiling: main calls Path_10, which the file does not contain
    // until this call has written it. The synchronisation asks for no compile, so the test
    // compiles by itself.
    ASSERT_TRUE(model.syncToUlvar());
    ASSERT_TRUE(vtl::controller::CompileTask(task->getId())) << readFile(program);
    // the line of the linear move's call
    std::uint32_t failing = 0;
    {
        // Stops at the first "movel(" line. The joint move above it reads "movej(" and is passed
        // over, so this is the call to Target_2.
        std::istringstream text(readFile(program));
        std::uint32_t number = 0;
        for (std::string line; std::getline(text, line) && failing == 0;)
            if (++number && line.find("movel(") != std::string::npos)
                failing = number;
    }
    ASSERT_NE(failing, 0u) << readFile(program);

    // Guards events and output. Direct connections run the handlers in whichever thread emits the
    // signal, while the test thread reads both.
    std::mutex mutex;
    std::vector<std::pair<std::string, unsigned>> events;
    std::string output;
    using B = vtl::broker::SignalBrokerPrivate;
    auto* engine = vtl::simulation::Simulation::inst();
    // The connections are kept so that they can be cut by hand: the handlers refer to local
    // variables of this test.
    const QMetaObject::Connection connections[] = {
        QObject::connect(B::inst(), &B::reportMotionEvent, &receiver,
                         [&](std::string code, uint id, std::string) {
                             std::lock_guard lock(mutex);
                             events.emplace_back(code, id);
                         }, Qt::DirectConnection),
        QObject::connect(B::inst(), &B::appendOutputContent, &receiver,
                         [&](std::string text) {
                             std::lock_guard lock(mutex);
                             output += text;
                         }, Qt::DirectConnection),
        // as the simulation plug-in relays a task's end
        QObject::connect(B::inst(), &B::taskStatusChanged, &receiver,
                         [engine](uint id, int status) {
                             // Status 5 ends the run as an error, any other status as a normal
                             // stop.
                             engine->stopByController(id, status == 5 ? vtl::simulation::Simulation::MotionStatus::Error
                                                                      : vtl::simulation::Simulation::MotionStatus::Stopped);
                         }, Qt::DirectConnection),
    };
    // The engine is shared through inst(), so the factor is put back to 1.0 after the run.
    engine->setPathEditorSpeedFactor(20.0);
    const unsigned scenario = sdf::SdfManager::GenerateNextId();
    vtl::simulation::BuildScenario(scenario, "Run");
    vtl::simulation::SetActiveScenarioId(scenario);
    ASSERT_TRUE(engine->start(0));
    // The start of an output entry about the failing line: file name, colon, line number, colon.
    const std::string place = program.filename().string() + ":" + std::to_string(failing) + ":";
    // Waits for both reports, as the event and the output text arrive through separate signals and
    // either may come first.
    auto ended = [&] {
        std::lock_guard lock(mutex);
        return !events.empty() && output.find("instruction error") != std::string::npos;
    };
    // At most 3000 waits of 10 ms, about 30 seconds. qWait keeps the event loop running meanwhile.
    // Running out of time is no failure here; the checks below then report what is missing.
    for (int i = 0; i < 3000 && !ended(); ++i)
        QTest::qWait(10);
    for (const auto& connection : connections)
        QObject::disconnect(connection);
    engine->setPathEditorSpeedFactor(1.0);
    std::lock_guard lock(mutex);
    ASSERT_FALSE(events.empty()) << output;
    EXPECT_EQ(events.front().first, "50008");
    // Stops the test on a wrong id, because the next line looks the move up and uses the result
    // directly.
    ASSERT_EQ(events.front().second, moves[1]) << "the event names move " << events.front().second;
    EXPECT_EQ(sdf::SdfManager::Get<vtl::task::MoveInst>(events.front().second)->getTargetName(), "Target_2");
    EXPECT_NE(output.find(place), std::string::npos) << output;
}

// A move is called by the routine its instruction names, in the letters the
// station stores, and such a line still leads back to its move.
TEST_F(SynchronizationTest, AMoveCallsTheRoutineItsInstructionNames)
{
    // Each pair holds the stored name and the start of the line expected for it, indent included.
    // The two differ in case alone, so a name forced into one spelling fails one of the rounds.
    const std::vector<std::pair<std::string, std::string>> cases = {{"movel", "    movel({{"}, {"MoveL", "    MoveL({{"}};
    for (const auto& [stored, call] : cases) {
        SCOPED_TRACE(stored);
        // The operation of the first round stays in the task and is written again in the second.
        // The search below is case-sensitive and so finds the call of the current round.
        std::ofstream(program, std::ios::binary) << kProgram;
        auto* op = static_cast<vtl::task::PathOperation*>(generic("op_" + stored, {100}, 0, false, stored));
        SynchronizationModel model;
        model.loadTask(int(task->getId()));
        ASSERT_TRUE(model.syncToUlvar()) << model.lastMessage().toStdString();
        const std::string text = readFile(program);
        const std::size_t at = text.find(call);
        ASSERT_NE(at, std::string::npos) << text;
        // The line number is the count of line ends before the call plus one, as lines count from
        // 1.
        const auto line = static_cast<std::uint32_t>(std::count(text.begin(), text.begin() + at, '\n') + 1);
        EXPECT_EQ(vtl::controller::ProgramLineInstruction(task->getId(), program, line),
                  op->getPath()->getInstructions().front()->getId());
    }
}

TEST_F(SynchronizationTest, WhatCannotBeWrittenIsReportedAndLeavesTheFileUnchanged)
{
    SynchronizationModel model;
    // No task chosen: nothing at all.
    EXPECT_FALSE(model.syncToUlvar());

    // A module that does not parse drops every piece, and says so.
    const std::string broken = "VOID main(\nEND\n";
    // The missing bracket makes the module unreadable. The message must then name a dropped piece,
    // tool1 standing for the others, and the file must keep its bytes.
    std::ofstream(program, std::ios::binary) << broken;
    model.loadTask(int(task->getId()));
    EXPECT_FALSE(model.syncToUlvar());
    EXPECT_NE(model.lastMessage().indexOf("tool1"), -1) << model.lastMessage().toStdString();
    EXPECT_EQ(readFile(program), broken);
    // A synchronisation of a chosen task marks the station changed, written
    // or not.
    EXPECT_EQ(changedMarks, 1);

    // Nothing checked: the file is written back as it was.
    std::ofstream(program, std::ios::binary) << kProgram;
    // Clearing the task's row clears every row below it.
    model.setCheckStateRecursively(int(task->getId()), Qt::Unchecked);
    // False without a message means that there was nothing to write; a failure also leaves a
    // message. Callers need both to tell the cases apart.
    EXPECT_FALSE(model.syncToUlvar());
    EXPECT_TRUE(model.lastMessage().isEmpty()) << model.lastMessage().toStdString();
    EXPECT_EQ(readFile(program), kProgram);
    EXPECT_EQ(changedMarks, 2);

    // A module without its program file: a message, and none is made.
    model.loadTask(int(task->getId()));
    fs::remove(program);
    EXPECT_FALSE(model.syncToUlvar());
    EXPECT_FALSE(model.lastMessage().isEmpty());
    EXPECT_FALSE(fs::exists(program));
    // Still 2: without a program file the attempt ends without marking the station, unlike the
    // module that did not parse.
    EXPECT_EQ(changedMarks, 2);
    // Puts the file back, so the next case fails for want of a module and not for want of a file.
    std::ofstream(program, std::ios::binary) << kProgram;

    // A task without a module: a message, and no file is made.
    const fs::path module = vtl::controller::GetModules(task->getId()).front();
    vtl::controller::RemoveModule(task->getId(), module);
    model.loadTask(int(task->getId()));
    EXPECT_TRUE(model.getModuleNames().isEmpty());
    EXPECT_FALSE(model.syncToUlvar());
    EXPECT_FALSE(model.lastMessage().isEmpty());
    EXPECT_EQ(changedMarks, 2);
    vtl::controller::AddModule(task->getId(), module);
}

} // namespace
} // namespace synchronization_test
