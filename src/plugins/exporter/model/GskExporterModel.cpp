/*
 * Writes a job as a header, numbered user frame and tool lines, and a main section holding the
 * instructions of the checked paths. The frame and tool lists are filled while their lines are
 * written, and the moves later look up their numbers in them, so the declarations must come first.
 * Cartesian moves pass through one line writer that combines joint values, external axes, frame
 * numbers, pose, speed and zone. The previous robot target is tracked within a path, because a
 * circular move is written as three points.
 */
#include "plugins/exporter/model/GskExporterModel.h"

#include "plugins/exporter/model/DataDeclarations.h"

#include "qmlgui/model/TreeItem.h"
#include "rob/NumberText.h"
#include "rob/ZoneData.h"
#include "task/ActionInst.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plugin::exporter {

using GskTreeItem = vtl::gui::TreeItem;

namespace {

std::string gskNumber(double value) { return vtl::rob::text::fixed(value, 4); }

// x, y, z, then the ZYX Euler angles in the order Z, Y, X.
std::string gskPoseText(const vtl::rob::PoseTemplate<double>& pose)
{
    const auto euler = pose.orient.toRotation().toEulerDegree();
    return gskNumber(pose.pos.x) + ", " + gskNumber(pose.pos.y) + ", " + gskNumber(pose.pos.z) + ", " + gskNumber(euler.z) + ", "
        + gskNumber(euler.y) + ", " + gskNumber(euler.x);
}

// The pose's six values are followed by two fixed zeros, in the place where move lines carry their
// two external axis values.
std::string frameLine(char kind, std::size_t number, const vtl::rob::PoseTemplate<double>& pose)
{
    return kind + std::to_string(number) + "=" + gskPoseText(pose) + " ,0.0000 ,0.0000;\r\n";
}

std::string jointsText(const vtl::rob::RobJointA& joints)
{
    std::string out;
    // The text ends with a separator on purpose: callers append the external axis values directly
    // after it.
    for (unsigned axis = 1; axis <= 6; ++axis)
        out += gskNumber(joints.getJointValue(axis)) + ", ";
    return out;
}

// The external axis values of a point and the line's suffix: two zeros and
// none for a fixed user frame or a point without axes.
std::pair<std::string, std::string> gskExternalAxes(const vtl::rob::WObjData& wobj, const vtl::rob::ExtJoint& axes)
{
    if (wobj.ufprog || !axes.valid())
        return {"0.0000, 0.0000", ""};
    std::vector<double> values;
    // Takes the first two valid axes in order, whatever their numbers. If only axes 2 and 4 are
    // valid, with 100 and 200, the text is "100.0000, 200.0000".
    for (unsigned i = 1; i <= 6 && values.size() < 2; ++i)
        if (axes.isValid(i))
            values.push_back(axes[i]);
    // A single valid axis gets 0 as its partner, which also keeps the access to values[1] in
    // range.
    values.resize(2, 0.0);
    return {gskNumber(values[0]) + ", " + gskNumber(values[1]), ", E1, E2, EV0"};
}

std::string speedText(vtl::task::MoveInst& move)
{
    const sdf::ObjectType type = move.getType();
    // Only linear and circular moves take their programmed speed; the others get a fixed V50.
    if (type != sdf::ObjectType::MoveL && type != sdf::ObjectType::MoveC)
        return "V50, ";
    const double tcp = move.getSpeedData().v_tcp;
    // The speed is cut to a whole number from 1 to 9999: 250.7 gives V250, 0.5 gives V1 and 12000
    // gives V9999. NaN is handled first because std::clamp would let it through and converting it
    // to int is undefined.
    const double clamped = std::isnan(tcp) ? 1.0 : std::clamp(std::trunc(tcp), 1.0, 9999.0);
    return "V" + std::to_string(static_cast<int>(clamped)) + ", ";
}

std::string zoneText(vtl::task::MoveInst& move)
{
    const auto zone = move.getZoneItem()->getValue<vtl::rob::ZoneData>();
    // Zones are reduced to two levels: fine and z0 give Z0, and any other zone gives Z1 regardless
    // of its size.
    return zone == vtl::rob::ZoneData::fine || zone == vtl::rob::ZoneData::z0 ? "Z0" : "Z1";
}

template <typename Item>
std::size_t numberIn(const std::vector<const Item*>& list, const Item* item)
{
    // Items are compared by address, not by name or value. The result counts from 1 to match the U
    // and T lines, which leaves 0 free to mean not found.
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? 0 : static_cast<std::size_t>(found - list.begin()) + 1;
}

} // namespace

GskExporterModel::GskExporterModel(QObject* parent) : ExporterModel(parent)
{
    baseFileName = QStringLiteral("op_1");
    extension = QStringLiteral(".PRL");
    // One writer serves both names; writeLinearOrJoint picks the command from the move's type.
    const InstructionWriter linearOrJoint = [this](std::string& out, vtl::task::Instruction& i) {
        writeLinearOrJoint(out, i);
    };
    instructionWriters["movel"] = linearOrJoint;
    instructionWriters["movej"] = linearOrJoint;
    instructionWriters["movec"] = [this](std::string& out, vtl::task::Instruction& i) { writeCircular(out, i); };
    instructionWriters["moveabsj"] = [this](std::string& out, vtl::task::Instruction& i) { writeAbsJoint(out, i); };
    instructionWriters["actioninst"] = [this](std::string& out, vtl::task::Instruction& i) { writeAction(out, i); };
}

// A job ends its lines with CR LF in the text itself, so a printed job reads
// as a saved one.
std::string GskExporterModel::generateCode()
{
    // The lists hold pointers to task items and define the numbering, so each export rebuilds them
    // from the current check marks.
    userFrames.clear();
    tools.clear();
    std::string out = "#Modification Date:" + now().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "\r\n";
    out += "#Copy Source:[******]\r\n#Sub Type: \r\n#ReMark:\r\n#Comment:This is new job\r\n#Write protect:FALSE\r\n"
           "#Axis Num:6\r\n";
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(workObjectGroup())) {
        const auto* wobj = static_cast<const vtl::task::WObjDataItem*>(item);
        // The item is added before its line is written, so the list size is its number: the first
        // checked work object becomes U1.
        userFrames.push_back(wobj);
        const vtl::rob::WObjData data = wobj->getWobjData();
        // A work object without a fixed user frame still gets a line, with a default pose, so that
        // the numbers after it stay in step with the list. Its moves carry poses in the robot base
        // instead.
        out += frameLine('U', userFrames.size(), data.ufprog ? data.getPose() : vtl::rob::PoseTemplate<double>());
    }
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(toolDataGroup())) {
        const auto* tool = static_cast<const vtl::task::ToolDataItem*>(item);
        tools.push_back(tool);
        out += frameLine('T', tools.size(), tool->getValue<vtl::rob::ToolData>().tframe);
    }
    out += "MAIN;\r\n";
    forEachCheckedPath([&](const GskTreeItem* item, vtl::task::Operation&) { writePath(out, item); });
    out += "END\r\n";
    return out;
}

void GskExporterModel::writePath(std::string& out, const GskTreeItem* item)
{
    // Cleared for each path, so a circular move at the start of a path does not take its start
    // point from the path before.
    previousTargetMove = nullptr;
    forEachInstruction(item, [&](vtl::task::Instruction& instruction, const GskTreeItem*) {
        // The instruction is written before it is remembered, because writeCircular needs the move
        // that came before it.
        writeInstruction(out, instruction);
        if (instruction.isRobTargetInst())
            previousTargetMove = dynamic_cast<vtl::task::MoveInst*>(&instruction);
    });
}

// A number that names no line would name another frame: the export stops.
std::string GskExporterModel::frameNumbers(vtl::task::MoveInst& move) const
{
    // Number 0 stands for tool0, and likewise for wobj0 below. These two need no declared line and
    // are never looked up.
    std::size_t tool = 0;
    if (const vtl::task::ToolDataItem* item = move.getToolItem(); !item->isTool0()) {
        tool = numberIn(tools, item);
        if (tool == 0)
            throw std::runtime_error("the tool " + item->getName() + " of " + move.getDisplayString()
                                     + " is not exported: tick it under Tooldata");
    }
    std::size_t frame = 0;
    if (const vtl::task::WObjDataItem* item = move.getWObjItem(); !item->isWObj0()) {
        frame = numberIn(userFrames, item);
        if (frame == 0)
            throw std::runtime_error("the work object " + item->getName() + " of " + move.getDisplayString()
                                     + " is not exported: tick it under Workobject");
    }
    return std::to_string(tool) + ", " + std::to_string(frame) + ", ";
}

void GskExporterModel::writeMoveLine(std::string& out, const std::string& command, vtl::task::MoveInst& move,
                                     bool circlePoint)
{
    // A circular move has two points, and the flag selects which one this line describes. Speed,
    // zone, tool and work object come from the move either way.
    const vtl::rob::RobTarget point = circlePoint ? move.getCircleItem()->getValue<vtl::rob::RobTarget>() : move.getRobTarget();
    // A point the controller finds no solution for keeps the unset joints.
    const vtl::rob::RobJointA joints = computeNominalJoint(move, circlePoint).value_or(vtl::rob::RobJointA());
    const vtl::rob::WObjData wobj = move.getWObjItem()->getWobjDataAsIs();
    const auto [axes, suffix] = gskExternalAxes(wobj, point.extJoint);
    // With a fixed user frame the pose stays relative to the work object, whose U line holds the
    // real frame. Otherwise the pose is converted to the robot base, taking the external axes into
    // account.
    const vtl::rob::PoseTemplate<double> pose =
        wobj.ufprog ? point.getPose() : poseInRobotBase(move.getWObjData(), point.extJoint, point.getPose());
    out += command + " P*(" + jointsText(joints) + axes + ", " + frameNumbers(move) + gskPoseText(pose) + "), "
        + speedText(move) + zoneText(move) + suffix + ";\r\n";
}

void GskExporterModel::writeLinearOrJoint(std::string& out, vtl::task::Instruction& instruction)
{
    auto& move = dynamic_cast<vtl::task::MoveInst&>(instruction);
    writeMoveLine(out, move.getType() == sdf::ObjectType::MoveL ? "MOVL" : "MOVJD", move, false);
}

void GskExporterModel::writeCircular(std::string& out, vtl::task::Instruction& instruction)
{
    auto& move = dynamic_cast<vtl::task::MoveInst&>(instruction);
    // An arc is written as three MOVC lines: the previous target, the circle point and the end
    // point. With no earlier robot target in the path there is no start point, so the circle point
    // and the end point become two MOVL lines.
    const std::string command = previousTargetMove ? "MOVC" : "MOVL";
    if (previousTargetMove)
        writeMoveLine(out, command, *previousTargetMove, false);
    writeMoveLine(out, command, move, true);
    writeMoveLine(out, command, move, false);
}

void GskExporterModel::writeAbsJoint(std::string& out, vtl::task::Instruction& instruction)
{
    auto& move = dynamic_cast<vtl::task::MoveInst&>(instruction);
    // The joint values alone define this point. The Cartesian part is filled with a default pose
    // to keep the line's layout, and the speed is fixed at V50.
    const vtl::rob::JointTargetA target = move.getJointTargetA();
    const auto [axes, suffix] = gskExternalAxes(move.getWObjItem()->getWobjDataAsIs(), target.extJoint);
    out += "MOVJ P*(" + jointsText(target.robJointA) + axes + ", " + frameNumbers(move)
        + gskPoseText(vtl::rob::PoseTemplate<double>()) + "), V50, " + zoneText(move) + suffix + ";\r\n";
}

void GskExporterModel::writeAction(std::string& out, vtl::task::Instruction& instruction)
{
    // The action's text is copied unchanged as a line of its own, ended with CR LF like the rest
    // of the job.
    out += dynamic_cast<vtl::task::ActionInst&>(instruction).getContent() + "\r\n";
}

} // namespace plugin::exporter

#include "moc_GskExporterModel.cpp"
