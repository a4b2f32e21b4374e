/*
 * Writes one RAPID module in a fixed order: tool, speed and work object data, the targets of the
 * checked operations, a procedure for each operation with a path or children, and a main procedure
 * that calls the top-level ones. Values become text through a family of overloads that nest as the
 * data types do. Operations are walked recursively, so groups turn into procedures that call their
 * children. For each instruction the row's setting decides whether its targets are written by name
 * or as literals, and it is passed to the move writer through a member.
 */
#include "plugins/exporter/model/RapidExporterModel.h"

#include "plugins/exporter/model/DataDeclarations.h"

#include "qmlgui/model/TreeItem.h"
#include "rob/NumberText.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/UlvarText.h"
#include "task/WObjDataItem.h"

namespace plugin::exporter {

using RapidTreeItem = vtl::gui::TreeItem;

namespace {

constexpr std::size_t kRapidNameLength = 32;

// The literal forms of the robot values; numbers as a stream writes them by
// default (six significant digits).
std::string rapidNumber(double value) { return vtl::rob::text::general(value); }
std::string boolean(bool value) { return value ? "TRUE" : "FALSE"; }

// Items are already text, so lists can be nested: a position of 1, 2, 3 with the quaternion 1, 0,
// 0, 0 gives [[1, 2, 3], [1, 0, 0, 0]].
std::string rapidList(std::initializer_list<std::string> items)
{
    std::string out = "[";
    bool first = true;
    for (const std::string& item : items) {
        if (!first)
            out += ", ";
        out += item;
        first = false;
    }
    return out + "]";
}

std::string literal(const vtl::rob::PosTemplate<double>& p) { return rapidList({rapidNumber(p.x), rapidNumber(p.y), rapidNumber(p.z)}); }
std::string literal(const vtl::rob::OrientTemplate<double>& o) { return rapidList({rapidNumber(o.q1), rapidNumber(o.q2), rapidNumber(o.q3), rapidNumber(o.q4)}); }
std::string literal(const vtl::rob::PoseTemplate<double>& pose) { return rapidList({literal(pose.pos), literal(pose.orient)}); }
std::string literal(const vtl::rob::ConfData& c)
{
    // Configuration values are whole numbers and bypass the floating-point format.
    return rapidList({std::to_string(c.cf1), std::to_string(c.cf4), std::to_string(c.cf6), std::to_string(c.cfx)});
}
std::string literal(const vtl::rob::ExtJoint& e)
{
    return rapidList({rapidNumber(e.eax_a), rapidNumber(e.eax_b), rapidNumber(e.eax_c), rapidNumber(e.eax_d), rapidNumber(e.eax_e), rapidNumber(e.eax_f)});
}
std::string literal(const vtl::rob::RobTarget& t)
{
    return rapidList({literal(t.pos), literal(t.orient), literal(t.confData), literal(t.extJoint)});
}
std::string literal(const vtl::rob::JointTargetA& t)
{
    const vtl::rob::RobJointA& j = t.robJointA;
    // The six joint values form an inner list of their own, followed by the list of external axes.
    return rapidList({rapidList({rapidNumber(j.j1), rapidNumber(j.j2), rapidNumber(j.j3), rapidNumber(j.j4), rapidNumber(j.j5), rapidNumber(j.j6)}), literal(t.extJoint)});
}
std::string literal(const vtl::rob::LoadData& l)
{
    return rapidList({rapidNumber(l.mass), literal(l.cog), literal(l.inertiaAxes), rapidNumber(l.inertia[0]), rapidNumber(l.inertia[1]),
                 rapidNumber(l.inertia[2])});
}
std::string literal(const vtl::rob::ToolData& t) { return rapidList({boolean(t.robhold), literal(t.tframe), literal(t.tload)}); }
std::string literal(const vtl::rob::SpeedData& s) { return rapidList({rapidNumber(s.v_tcp), rapidNumber(s.v_ori), rapidNumber(s.v_leax), rapidNumber(s.v_reax)}); }
std::string literal(const vtl::rob::WObjData& w)
{
    // The unit name goes between quotes without escaping, so the caller has to check it first, as
    // generateCode does.
    return rapidList({boolean(w.robhold), boolean(w.ufprog), "\"" + w.ufmec + "\"", literal(w.uframe), literal(w.oframe)});
}

// Names reach the module through this check, at declarations, procedure headings, calls and move
// arguments alike. The second text says what kind of name it is.
void appendName(std::string& out, const std::string& name, std::string_view what)
{
    CheckLanguageName(name, what, "RAPID", kRapidNameLength);
    out += name;
}

void rapidDeclare(std::string& out, std::string_view type, const std::string& name, const std::string& value)
{
    // The type text has two uses: it is the keyword in the declaration and the kind of name given
    // to the name check.
    out += "    PERS ";
    out += type;
    out += ' ';
    appendName(out, name, type);
    out += " := ";
    out += value;
    out += ";\n";
}

} // namespace

RapidExporterModel::RapidExporterModel(QObject* parent) : ExporterModel(parent)
{
    baseFileName = QStringLiteral("rapid");
    extension = QStringLiteral(".mod");
    auto move = [this](std::string& out, vtl::task::Instruction& instruction) { writeMove(out, instruction); };
    // All four move names share one writer, which tells them apart by the instruction's type.
    for (const char* name : {"movel", "movej", "movec", "moveabsj"})
        instructionWriters[name] = move;
}

std::string RapidExporterModel::generateCode()
{
    std::string out = "MODULE module_1\n";
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(toolDataGroup()))
        rapidDeclare(out, "tooldata", item->getName(), literal(item->getValue<vtl::rob::ToolData>()));
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(speedDataGroup()))
        rapidDeclare(out, "speeddata", item->getName(), literal(item->getValue<vtl::rob::SpeedData>()));
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(workObjectGroup())) {
        const vtl::rob::WObjData wobj = static_cast<vtl::task::WObjDataItem*>(item)->getWobjData();
        // Checked before the declaration is built, because the unit name ends up inside a quoted
        // string.
        vtl::task::ulvartext::CheckStringText(wobj.ufmec, "unit name of work object " + item->getName());
        rapidDeclare(out, "wobjdata", item->getName(), literal(wobj));
    }

    const RapidTreeItem* operations = operationsGroup();
    // Moves are gathered over all checked top-level operations before any target is declared, so
    // that the declarations form one block ahead of the procedures.
    std::vector<vtl::task::MoveInst*> marked;
    for (int row = 0; row < operations->childCount(); ++row) {
        const RapidTreeItem* item = const_cast<RapidTreeItem*>(operations)->child(row);
        if (isChecked(item))
            collectTargetInstructions(item, marked);
    }
    DataDeclarations targets;
    targets.forEachTarget(marked, [&out](vtl::task::MoveInst& move, vtl::task::DataItem& item, bool) {
        // The declared type follows the move: a joint target is read through the move itself, a
        // robot target from the data item.
        if (move.isJointTargetInst())
            rapidDeclare(out, "jointtarget", item.getName(), literal(move.getJointTargetA()));
        else
            rapidDeclare(out, "robtarget", item.getName(), literal(item.getValue<vtl::rob::RobTarget>()));
    });

    std::vector<std::string> calls;
    for (int row = 0; row < operations->childCount(); ++row) {
        const RapidTreeItem* item = const_cast<RapidTreeItem*>(operations)->child(row);
        if (!isChecked(item))
            continue;
        // Only top-level names are kept for main. Operations deeper in the tree are called by the
        // procedure of their parent.
        calls.push_back(item->getText().toStdString());
        writeProcedure(out, item);
    }
    // Main comes last because its call list is complete only after the loop has passed all the
    // rows.
    out += "\n    PROC main()\n";
    for (const std::string& call : calls) {
        out += "        ";
        appendName(out, call, "operation");
        out += ";\n";
    }
    out += "    ENDPROC\nENDMODULE\n\n";
    return out;
}

void RapidExporterModel::writeProcedure(std::string& out, const RapidTreeItem* item)
{
    vtl::task::Operation* operation = operationOf(item);
    // A row without an operation adds no procedure.
    if (!operation)
        return;
    if (isContainer(operation)) {
        // This list is local, so each level of the recursion collects just its own children's
        // names.
        std::vector<std::string> calls;
        for (int row = 0; row < item->childCount(); ++row) {
            const RapidTreeItem* child = const_cast<RapidTreeItem*>(item)->child(row);
            if (!isChecked(child))
                continue;
            calls.push_back(child->getText().toStdString());
            // The child's procedures are written in full before this one's heading, which keeps
            // one procedure from landing inside another. For a group G with checked children A and
            // B the order is A, B, then G, whose body calls A and B in that order.
            writeProcedure(out, child);
        }
        out += "\n    PROC ";
        appendName(out, item->getText().toStdString(), "operation");
        out += "()\n";
        for (const std::string& call : calls) {
            out += "        ";
            appendName(out, call, "operation");
            out += ";\n";
        }
        out += "    ENDPROC\n";
        return;
    }
    // An operation that is neither a container nor the owner of a path has nothing to write.
    if (!hasOwnPath(operation))
        return;
    out += "\n    PROC ";
    appendName(out, operation->getName(), "operation");
    out += "()\n";
    forEachInstruction(item, [this, &out](vtl::task::Instruction& instruction, const RapidTreeItem* row) {
        // Must be set before writeInstruction, since writeMove reads it and the writer's signature
        // has no place for the row. It is set again for each instruction, so named and literal
        // targets can mix within one procedure.
        byName = isTargetVar(row);
        out += "        ";
        writeInstruction(out, instruction);
    });
    out += "    ENDPROC\n";
}

void RapidExporterModel::writeMove(std::string& out, vtl::task::Instruction& instruction)
{
    auto& move = dynamic_cast<vtl::task::MoveInst&>(instruction);
    const sdf::ObjectType type = move.getType();
    // A lambda, so the literal is built only when it is needed; with targets written by name it is
    // never called. It chooses between joint and robot target just as the declarations do.
    auto target = [&]() -> std::string {
        if (move.isJointTargetInst())
            return literal(move.getJointTargetA());
        return literal(move.getTargetItem()->getValue<vtl::rob::RobTarget>());
    };
    // A circular move is the only kind with two targets: the circle point comes first, then the
    // end point, both in the same form.
    if (type == sdf::ObjectType::MoveC) {
        out += "movec ";
        if (byName) {
            appendName(out, move.getCircleName(), "robtarget");
            out += ", ";
            appendName(out, move.getTargetName(), "robtarget");
        } else {
            out += literal(move.getCircleItem()->getValue<vtl::rob::RobTarget>());
            out += ", ";
            out += target();
        }
    } else {
        // A type that is neither linear nor joint falls through to moveabsj, since circular moves
        // were handled above.
        out += type == sdf::ObjectType::MoveL   ? "movel "
               : type == sdf::ObjectType::MoveJ ? "movej "
                                                : "moveabsj ";
        if (byName)
            appendName(out, move.getTargetName(), move.isJointTargetInst() ? "jointtarget" : "robtarget");
        else
            out += target();
    }
    out += ", ";
    // Speed, zone, tool and work object are written by name even when the targets are literals. A
    // named linear move therefore reads: movel p10, v100, fine, tool1, \Wobj := wobj1;
    appendName(out, move.getSpeedName(), "speeddata");
    out += ", ";
    appendName(out, move.getZoneName(), "zonedata");
    out += ", ";
    appendName(out, move.getToolDataName(), "tooldata");
    out += ", \\Wobj := ";
    appendName(out, move.getWObjName(), "wobjdata");
    out += ";\n";
}

} // namespace plugin::exporter

#include "moc_RapidExporterModel.cpp"
