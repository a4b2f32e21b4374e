/*
 * Turns the checked paths into one listing: a program header, a block of numbered statement lines
 * and a table of numbered positions. The statements are generated first, because writing them
 * fills the position list and advances the line counter that the header and the table then need.
 * Each path sets up its tool and user frames, moves to its first target by joint values, runs its
 * instructions through the writers registered in the constructor, and ends with a joint move. The
 * counters, the position list and the loaded tool are shared by these steps.
 */
#include "plugins/exporter/model/FanucExporterModel.h"

#include "plugins/exporter/model/DataDeclarations.h"

#include "qmlgui/model/TreeItem.h"
#include "rob/NumberText.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <stdexcept>

namespace plugin::exporter {

using FanucTreeItem = vtl::gui::TreeItem;

namespace {

std::string fanucNumber(double value) { return vtl::rob::text::fixed(value, 3); }

// Pads on the left to line up columns: "500.000" in a width of 10 gets three leading spaces. Text
// already as wide as the field is kept whole, so a large number shifts its column but loses no
// digit.
std::string field(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string cartesianRecord(const vtl::rob::PoseTemplate<double>& pose)
{
    const auto euler = pose.orient.toRotation().toEulerDegree();
    return "\tX = " + field(fanucNumber(pose.pos.x), 10) + "  mm,\tY = " + field(fanucNumber(pose.pos.y), 10) + "  mm,\tZ = "
        + field(fanucNumber(pose.pos.z), 10) + "  mm,\n\tW = " + field(fanucNumber(euler.x), 10) + " deg,\tP = "
        + field(fanucNumber(euler.y), 10) + " deg,\tR = " + field(fanucNumber(euler.z), 10) + " deg\n";
}

// Axes are numbered from 1. The record breaks after J3, which still takes a comma because J4
// follows on the next line, and it ends after J6 without one.
std::string jointRecord(const vtl::rob::RobJointA& joints)
{
    std::string out;
    for (unsigned axis = 1; axis <= 6; ++axis) {
        out += (axis == 1 || axis == 4) ? "\t" : ",\t";
        out += "J" + std::to_string(axis) + " = " + field(fanucNumber(joints.getJointValue(axis)), 8) + " deg";
        if (axis == 3 || axis == 6)
            out += axis == 3 ? ",\n" : "\n";
    }
    return out;
}

} // namespace

FanucExporterModel::FanucExporterModel(QObject* parent) : ExporterModel(parent)
{
    baseFileName = QStringLiteral("PROG01");
    extension = QStringLiteral(".LS");
    // The keys are matched against the instruction's name, and writePath also uses this map to
    // decide which moves it accepts. The % marks where writeCartesian puts the position number.
    instructionWriters["movel"] = [this](std::string& out, vtl::task::Instruction& i) {
        writeCartesian(out, i, "L P[%] 15 mm/sec FINE ACC20;");
    };
    instructionWriters["movej"] = [this](std::string& out, vtl::task::Instruction& i) {
        writeCartesian(out, i, "J P[%] 100 mm/sec FINE ACC20;");
    };
    instructionWriters["moveabsj"] = [this](std::string& out, vtl::task::Instruction& i) { writeAbsJoint(out, i); };
}

std::string FanucExporterModel::generateCode()
{
    // Both counters and the list restart together, so a second export from the same object numbers
    // its lines and positions from 1 again.
    lineCounter = 0;
    positionCounter = 0;
    positions.clear();
    std::string body = "/MN\n";
    forEachCheckedPath(
        [&](const FanucTreeItem* item, vtl::task::Operation& operation) { writePath(body, item, operation.getName()); });
    body += "/POS\n";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The list index is one below the number that addPosition gave out, so entry 0 becomes
        // P[1], the position the first motion statement refers to.
        body += "P[" + std::to_string(i + 1) + "]{\n   GP1:\n\tUF : 5, UT : 5,\n";
        if (const auto* pose = std::get_if<vtl::rob::PoseTemplate<double>>(&positions[i]))
            body += cartesianRecord(*pose);
        else
            body += jointRecord(std::get<vtl::rob::RobJointA>(positions[i]));
        body += "};\n";
    }

    // The time is read once, so the creation and modification stamps of one export are identical.
    const QDateTime time = now();
    const std::string stamp = "DATE " + time.toString(QStringLiteral("yy-MM-dd")).toStdString() + "  TIME "
        + time.toString(QStringLiteral("HH:mm:ss")).toStdString() + ";\n";
    std::string out = "/PROG PROG01\n/ATTR\nOWNER           = MNEDITOR;\nCOMMENT         = \"\";\n"
                      "PROG_SIZE       = 0;\n";
    out += "CREATE          = " + stamp;
    out += "MODIFIED        = " + stamp;
    out += "FILE_NAME       = ;\nVERSION         = 0;\n";
    // The count is final only because the body has already been written. A path of two movel
    // instructions with one tool gives 7 tool lines, 10 frame and remark lines, an approach, two
    // moves and a closing joint move: 21 lines and four positions.
    out += "LINE_COUNT      = " + std::to_string(lineCounter) + ";\n";
    out += "MEMORY_SIZE     = 0;\nPROTECT         = READ_WRITE;\nTCD:  STACK_SIZE        = 0,\n"
           "      TASK_PRIORITY     = 50,\n      TIME_SLICE        = 0,\n      BUSY_LAMP_OFF     = 0,\n"
           "      ABORT_REQUEST     = 0,\n      PAUSE_REQUEST     = 0;\nDEFAULT_GROUP   = 1,*,*,*,*;\n"
           "CONTROL_CODE    = 00000000 00000000;\nLOCAL_REGISTERS = 0,0,0;\n";
    return out + body;
}

void FanucExporterModel::writeLine(std::string& out, const std::string& statement)
{
    // The number is raised before it is printed, so the first line reads "   1: ". Statements must
    // go through here, or LINE_COUNT no longer matches the body.
    out += field(std::to_string(++lineCounter), 4) + ": " + statement + "\n";
}

std::string FanucExporterModel::addPosition(std::variant<vtl::rob::PoseTemplate<double>, vtl::rob::RobJointA> position)
{
    // The list and the counter grow in step, so the returned number is the new entry's place
    // counted from 1. Equal positions are not merged; each call adds a record.
    positions.push_back(std::move(position));
    return std::to_string(++positionCounter);
}

void FanucExporterModel::writeToolFrame(std::string& out, vtl::task::MoveInst& move)
{
    // The tool frame is built up element by element in position register 6, x, y, z and then the
    // three angles, and copied to tool frame 5 once all six are set.
    const vtl::rob::PoseTemplate<double> frame = move.getToolItem()->getValue<vtl::rob::ToolData>().tframe;
    const auto euler = frame.orient.toRotation().toEulerDegree();
    const double values[6] = {frame.pos.x, frame.pos.y, frame.pos.z, euler.x, euler.y, euler.z};
    for (int i = 0; i < 6; ++i)
        writeLine(out, "PR[6," + std::to_string(i + 1) + "]=" + fanucNumber(values[i]) + ";");
    writeLine(out, "UTOOL[5]=PR[6] ;");
    // Remembered so that writePath emits these seven lines again only when a move uses a different
    // tool.
    loadedTool = move.getToolItemId();
}

void FanucExporterModel::writeApproach(std::string& out, vtl::task::MoveInst& move, const char* role)
{
    // The position is stored as joint values, so the statement leaves no choice of arm
    // configuration. An unreachable target stops the export, with the role telling the user which
    // end of the path failed.
    const auto joints = computeNominalJoint(move, false);
    if (!joints)
        throw std::runtime_error("the robot cannot reach the target of " + move.getDisplayString() + ", the path's "
                                 + role + " move");
    writeLine(out, "J P[ " + addPosition(*joints) + "] 10% FINE;");
}

void FanucExporterModel::writePath(std::string& out, const FanucTreeItem* item, const std::string& name)
{
    // The cast is unchecked, so the row passed in must belong to a path operation.
    const auto* operation = static_cast<vtl::task::PathOperation*>(operationOf(item));
    const std::vector<vtl::task::Instruction*> instructions = operation->getPath()->getInstructions();
    // An empty path leaves no trace in the listing, and the return keeps front() and back() below
    // valid.
    if (instructions.empty())
        return;
    // Only moves can be written: anything else stops the export by its name.
    auto asMove = [this](vtl::task::Instruction* instruction) -> vtl::task::MoveInst& {
        auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
        if (!move || !instructionWriters.count(instruction->getName()))
            throw std::logic_error("cannot generate code for inst: " + instruction->getName());
        return *move;
    };
    // Both ends are checked before the path's first line is written, since the frame set-up reads
    // the first move and the closing approach reads the last.
    vtl::task::MoveInst& first = asMove(instructions.front());
    vtl::task::MoveInst& last = asMove(instructions.back());
    CheckLineText(name, "operation name");
    writeToolFrame(out, first);
    // User frame 5 is zeroed through register 7 in the same way as the tool frame, and only then
    // are both frames selected by number.
    for (int i = 1; i <= 6; ++i)
        writeLine(out, "PR[7," + std::to_string(i) + "]=0;");
    writeLine(out, "UFRAME[5]=PR[7] ;");
    writeLine(out, "UFRAME_NUM=5;");
    writeLine(out, "UTOOL_NUM=5;");
    writeLine(out, "! " + name);
    // A path that starts with a joint target needs no approach, because its own first statement is
    // already a joint move.
    if (!first.isJointTargetInst())
        writeApproach(out, first, "first");
    for (vtl::task::Instruction* instruction : instructions) {
        // A later tool is loaded before its first move, so its targets are
        // reached with their own tool.
        auto* move = dynamic_cast<vtl::task::MoveInst*>(instruction);
        // The writer lookup keeps tool lines from being emitted for a move that has no writer. The
        // first move never triggers this, as its tool was loaded above.
        if (move && move->getToolItemId() != loadedTool && instructionWriters.count(instruction->getName()))
            writeToolFrame(out, *move);
        writeInstruction(out, *instruction);
    }
    if (!last.isJointTargetInst())
        writeApproach(out, last, "last");
}

// Positions are taken out of their work object into the task frame, where
// the zero user frame 5 lies.
void FanucExporterModel::writeCartesian(std::string& out, vtl::task::Instruction& instruction,
                                        const std::string& motion)
{
    // A reference cast throws std::bad_cast if the instruction is not a move.
    auto& move = dynamic_cast<vtl::task::MoveInst&>(instruction);
    // The order of the product matters: the target is given relative to the work object, so the
    // work object's pose stands on the left.
    const std::string number = addPosition(move.getWObjData().getPose() * move.getRobTarget().getPose());
    std::string statement = motion;
    // With position 3, "L P[%] 15 mm/sec" becomes "L P[3] 15 mm/sec". The motion text must contain
    // a %, otherwise replace throws std::out_of_range.
    statement.replace(statement.find('%'), 1, number);
    writeLine(out, statement);
}

void FanucExporterModel::writeAbsJoint(std::string& out, vtl::task::Instruction& instruction)
{
    auto& move = dynamic_cast<vtl::task::MoveInst&>(instruction);
    // The target's joint values are recorded as they are, so no inverse kinematics is needed and
    // the work object plays no part.
    writeLine(out, "J P[ " + addPosition(move.getJointTargetA().robJointA) + "] 10% FINE;");
}

} // namespace plugin::exporter

#include "moc_FanucExporterModel.cpp"
