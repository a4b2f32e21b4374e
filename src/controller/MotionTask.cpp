/*
 * Ties a language task to its own motion controller and traces a program line back to the move
 * instruction it came from. The built-in functions send moves into the gate, the gate passes them
 * through the receiver to the motion controller, and that controller reports back to the gate.
 * Most other methods just forward to the motion controller or the mechanical unit group chosen at
 * construction. ProgramLineInstruction stands apart: it reads the program text and matches the
 * n-th move of a routine with the n-th move of the operation of that name.
 */
#include "controller/MotionTask.h"

#include "controller/Manager.h"
#include "controller/SignalManager.h"

#include "broker/SignalBroker.h"
#include "motion/Manager.h"
#include "motion/MechanicalUnitGroup.h"
#include "motion/MotionController.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/UlvarText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string>
#include <filesystem>
#include <vector>

namespace vtl::controller {

MotionTask* MotionTask::Build(TaskOwner* controller, unsigned taskId)
{
    if (!controller)
        throw std::invalid_argument("a task needs its controller");
    const auto groups = motion::GetMechanicalUnitGroups(controller->controllerId());
    if (groups.empty())
        throw std::logic_error("controller " + std::to_string(controller->controllerId())
                               + " has no mechanical unit group");
    // Taken before the element exists, so a controller without groups fails with nothing to undo.
    const unsigned groupId = groups.begin()->first;
    auto element = BuildElement(controller, taskId);
    try {
        element->Set("use_mechanical_unit_group", groupId);
        return Create(controller, element);
    } catch (...) {
        // If construction or registration fails, the new element must not stay behind in the
        // document without a task.
        element->removeFromParent();
        throw;
    }
}

MotionTask* MotionTask::Create(TaskOwner* controller, std::shared_ptr<sdf::Element> element)
{
    // The registry may return a task it already held under this id. The cast gives null if that
    // one is no motion task.
    return dynamic_cast<MotionTask*>(Manager::inst().addUlvarTask(new MotionTask(controller, std::move(element))));
}

MotionTask::MotionTask(TaskOwner* owner, std::shared_ptr<sdf::Element> elem)
    : UlvarTask(owner, std::move(elem))
{
    // The order matters: the motion controller needs the gate for its callbacks, the receiver
    // needs the motion controller, and the gate needs the receiver before the first move.
    motionController = std::make_unique<motion::MotionController>(&gate);
    receiver = std::make_unique<MotionControllerReceiver>(*motionController);
    gate.init(receiver.get());
    // The editors' motion pointer follows the moves as they play.
    motionController->setMotionPointerListener(
        [controllerId = getControllerId(), taskId = id](std::uint32_t line, const char* file) {
            vtl::broker::SignalBroker::motionPointerChanged(controllerId, taskId, std::filesystem::path(file), line);
        });
    const unsigned groupId = element->Get<unsigned int>("use_mechanical_unit_group", 0u);
    group = motion::GetMechanicalUnitGroup(getControllerId(), groupId);
    if (!group)
        throw std::runtime_error("task " + std::to_string(id) + " names no mechanical unit group of its controller");
    motionController->addMechanicalUnitGroup(group);
    // Copied so that the lookup captures a plain number and does not depend on this object.
    const unsigned taskId = id;
    motionController->setProgramInstructionLookup([taskId](std::uint32_t line, const char* file) {
        return ProgramLineInstruction(taskId, file, line);
    });
    vantrel_builtin_funcs = std::make_unique<VendorBuiltin>(gate, owner->signalManager());
}

MotionTask::~MotionTask()
{
    // The built-ins go first because they were given the gate. The motion controller follows while
    // gate and receiver still exist, so a callback made during its shutdown still finds a live
    // gate.
    vantrel_builtin_funcs.reset();
    motionController.reset();
}

void MotionTask::initVendorBuiltin(ulvar::Task* task) { vantrel_builtin_funcs->registerWith(task); }

void MotionTask::initMotion(vtl::MotionMode mode)
{
    // The gate's mutex is passed through once before the motion state is reset.
    gate.initMotion();
    motionController->resetMotion(mode);
}

bool MotionTask::isRobot() const { return group->hasManipulatorUnit(); }

rob::TargetConfigurationA MotionTask::getTargetConfigurations(const rob::RobTarget& target,
                                                              const rob::WObjData& wobj, const rob::ToolData& tool,
                                                              bool multiTurn)
{
    return motionController->getTargetConfigurations(target, wobj, tool, multiTurn);
}

void MotionTask::updateExternalAxisBaseFrame(unsigned mechanismId, const rob::PoseTemplate<double>& pose)
{
    group->updateExternalAxisBaseFrame(mechanismId, pose);
}

bool MotionTask::isTargetReachable(const rob::RobTarget& target, const rob::WObjData& wobj,
                                   const rob::ToolData& tool)
{
    return motionController->isTargetReachable(target, wobj, tool);
}

void MotionTask::pauseMotion() { motionController->pauseMotion(); }

void MotionTask::waitMotion() { motionController->waitMotion(); }

rob::PoseTemplate<double> MotionTask::getMovingRobotMUTransform()
{
    // Asked with default-constructed external axes, not with the present axis values.
    return motionController->getExtAxisTransform(group->getMovingRobotMU(), rob::ExtJoint());
}

bool MotionTask::isConfSingular(const rob::RobJointA& joints, const rob::RobTarget& target,
                                const rob::WObjData& wobj, const rob::ToolData& tool)
{
    return motionController->isConfSingular(joints, target, wobj, tool);
}

void MotionTask::moveExtJoint(const rob::ExtJoint& axes, unsigned instructionId)
{
    motionController->addJumpToExtJoint(axes, instructionId);
}

void MotionTask::moveRobJoint(const rob::RobJointA& joints, unsigned instructionId)
{
    motionController->addJumpToRobJoint(joints, instructionId);
}

void MotionTask::moveJointTarget(const rob::JointTargetA& target, unsigned instructionId)
{
    motionController->addJumpToJointTarget(target, instructionId);
}

namespace {

std::string lowered(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The line without its comment, lower case.
std::string code(const std::string& line)
{
    // Without a "//" find gives npos and substr keeps the whole line. "MoveL(p); // go" becomes
    // "movel(p); ", and a line that starts with the comment becomes empty.
    return lowered(line.substr(0, line.find("//")));
}

// A move call as the synchronisation writes one: "movel(", "movej(", ...
bool isMoveCall(const std::string& line)
{
    const std::string text = code(line);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    for (const char* name : {"movel", "movej", "movec", "moveabsj"}) {
        const std::string call(name);
        if (text.compare(first, call.size(), call) != 0)
            continue;
        // The next visible character must be the bracket: "movej (" counts, while "movejoint("
        // does not.
        const std::size_t open = text.find_first_not_of(" \t", first + call.size());
        if (open != std::string::npos && text[open] == '(')
            return true;
    }
    return false;
}

// The routine name of a "VOID name(" header line; empty for other lines.
std::string routineName(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    // Case matters here, unlike for the move names. A commented-out header does not match either,
    // since its first visible character is a slash.
    if (first == std::string::npos || line.compare(first, 5, "VOID ") != 0)
        return {};
    const std::size_t begin = line.find_first_not_of(" \t", first + 5);
    // With no name after the keyword the search starts at the end of the line and also finds
    // nothing, which the next test catches.
    const std::size_t end = line.find('(', begin == std::string::npos ? line.size() : begin);
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    std::string name = line.substr(begin, end - begin);
    // Drops blanks before the bracket, so "VOID main ()" gives "main". For an empty name npos + 1
    // wraps to 0 and the erase does nothing.
    name.erase(name.find_last_not_of(" \t") + 1);
    return name;
}

// Whether the program line still reads as the synchronisation wrote the move:
// a line edited by hand (commented out, another kind, a move put before it)
// may stand where the move's text stood, and naming the move would then
// name another one than the program ran.
bool isSynchronisedText(const std::string& line, vtl::task::MoveInst& move)
{
    const std::size_t first = line.find_first_not_of(" \t");
    // The file is read in binary, so a line may still end in a carriage return, which is ignored
    // here.
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos)
        return false;
    std::string written;
    try {
        vtl::task::ulvartext::AppendMove(written, move.getName(), move, false);
    } catch (const std::runtime_error&) {
        return false; // a move the synchronisation cannot write is no line of it
    }
    if (!written.empty() && written.back() == '\n')
        written.pop_back();
    // An exact comparison between the outer blanks: a changed argument, other capitals or a
    // trailing comment all make the line count as edited.
    return line.compare(first, last + 1 - first, written) == 0;
}

} // namespace

std::uint32_t ProgramLineInstruction(unsigned taskId, const std::filesystem::path& file, std::uint32_t line)
{
    // Lines count from 1, and 0 as a result means that no instruction could be named.
    if (line == 0 || !sdf::SdfManager::ExistsAs<vtl::task::Task>(taskId))
        return 0;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    // Reads no further than the line asked for; a shorter file fails the size test below.
    for (std::string text; lines.size() < line && std::getline(in, text);)
        lines.push_back(text);
    if (lines.size() < line || !isMoveCall(lines[line - 1]))
        return 0;
    // The routine the line lies in, and how many moves come before it there.
    std::size_t before = 0;
    std::string routine;
    for (std::size_t at = line - 1; at-- > 0;) {
        routine = routineName(lines[at]);
        if (!routine.empty())
            break;
        before += isMoveCall(lines[at]);
    }
    if (routine.empty())
        return 0;
    for (vtl::task::Operation* operation : sdf::SdfManager::Get<vtl::task::Task>(taskId)->getOperations()) {
        // The first operation of that name decides; the function returns from inside the loop
        // without trying a later one.
        if (!operation || operation->getName() != routine)
            continue;
        auto* withPath = dynamic_cast<vtl::task::PathOperation*>(operation);
        vtl::task::Path* path = withPath && withPath->hasPath() ? withPath->getPath() : nullptr;
        if (!path)
            return 0;
        for (vtl::task::Instruction* instruction : path->getInstructions()) {
            auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
            // Only moves use up the count, so other instructions in the path do not shift the
            // match. With 2 moves before, the tests see 2, 1 and 0, and the third move is compared
            // with the text.
            if (move && before-- == 0)
                return isSynchronisedText(lines[line - 1], *move) ? move->getId() : 0;
        }
        // The routine's text holds more moves than the path, so the line has no counterpart.
        return 0;
    }
    return 0;
}

} // namespace vtl::controller
