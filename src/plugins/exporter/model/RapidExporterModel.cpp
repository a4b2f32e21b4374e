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

using vtl::gui::TreeItem;
namespace rob = vtl::rob;

namespace {

constexpr std::size_t kNameLength = 32;

// The literal forms of the robot values; numbers as a stream writes them by
// default (six significant digits).
std::string num(double value) { return rob::text::general(value); }
std::string boolean(bool value) { return value ? "TRUE" : "FALSE"; }

std::string list(std::initializer_list<std::string> items)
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

std::string literal(const rob::PosTemplate<double>& p) { return list({num(p.x), num(p.y), num(p.z)}); }
std::string literal(const rob::OrientTemplate<double>& o) { return list({num(o.q1), num(o.q2), num(o.q3), num(o.q4)}); }
std::string literal(const rob::PoseTemplate<double>& pose) { return list({literal(pose.pos), literal(pose.orient)}); }
std::string literal(const rob::ConfData& c)
{
    return list({std::to_string(c.cf1), std::to_string(c.cf4), std::to_string(c.cf6), std::to_string(c.cfx)});
}
std::string literal(const rob::ExtJoint& e)
{
    return list({num(e.eax_a), num(e.eax_b), num(e.eax_c), num(e.eax_d), num(e.eax_e), num(e.eax_f)});
}
std::string literal(const rob::RobTarget& t)
{
    return list({literal(t.pos), literal(t.orient), literal(t.confData), literal(t.extJoint)});
}
std::string literal(const rob::JointTargetA& t)
{
    const rob::RobJointA& j = t.robJointA;
    return list({list({num(j.j1), num(j.j2), num(j.j3), num(j.j4), num(j.j5), num(j.j6)}), literal(t.extJoint)});
}
std::string literal(const rob::LoadData& l)
{
    return list({num(l.mass), literal(l.cog), literal(l.inertiaAxes), num(l.inertia[0]), num(l.inertia[1]),
                 num(l.inertia[2])});
}
std::string literal(const rob::ToolData& t) { return list({boolean(t.robhold), literal(t.tframe), literal(t.tload)}); }
std::string literal(const rob::SpeedData& s) { return list({num(s.v_tcp), num(s.v_ori), num(s.v_leax), num(s.v_reax)}); }
std::string literal(const rob::WObjData& w)
{
    return list({boolean(w.robhold), boolean(w.ufprog), "\"" + w.ufmec + "\"", literal(w.uframe), literal(w.oframe)});
}

void appendName(std::string& out, const std::string& name, std::string_view what)
{
    CheckLanguageName(name, what, "RAPID", kNameLength);
    out += name;
}

void declare(std::string& out, std::string_view type, const std::string& name, const std::string& value)
{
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
    for (const char* name : {"movel", "movej", "movec", "moveabsj"})
        instructionWriters[name] = move;
}

std::string RapidExporterModel::generateCode()
{
    std::string out = "MODULE module_1\n";
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(toolDataGroup()))
        declare(out, "tooldata", item->getName(), literal(item->getValue<rob::ToolData>()));
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(speedDataGroup()))
        declare(out, "speeddata", item->getName(), literal(item->getValue<rob::SpeedData>()));
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(workObjectGroup())) {
        const rob::WObjData wobj = static_cast<vtl::task::WObjDataItem*>(item)->getWobjData();
        vtl::task::ulvartext::CheckStringText(wobj.ufmec, "unit name of work object " + item->getName());
        declare(out, "wobjdata", item->getName(), literal(wobj));
    }

    const TreeItem* operations = operationsGroup();
    std::vector<vtl::task::MoveInst*> marked;
    for (int row = 0; row < operations->childCount(); ++row) {
        const TreeItem* item = const_cast<TreeItem*>(operations)->child(row);
        if (isChecked(item))
            collectTargetInstructions(item, marked);
    }
    DataDeclarations targets;
    targets.forEachTarget(marked, [&out](vtl::task::MoveInst& move, vtl::task::DataItem& item, bool) {
        if (move.isJointTargetInst())
            declare(out, "jointtarget", item.getName(), literal(move.getJointTargetA()));
        else
            declare(out, "robtarget", item.getName(), literal(item.getValue<rob::RobTarget>()));
    });

    std::vector<std::string> calls;
    for (int row = 0; row < operations->childCount(); ++row) {
        const TreeItem* item = const_cast<TreeItem*>(operations)->child(row);
        if (!isChecked(item))
            continue;
        calls.push_back(item->getText().toStdString());
        writeProcedure(out, item);
    }
    out += "\n    PROC main()\n";
    for (const std::string& call : calls) {
        out += "        ";
        appendName(out, call, "operation");
        out += ";\n";
    }
    out += "    ENDPROC\nENDMODULE\n\n";
    return out;
}

void RapidExporterModel::writeProcedure(std::string& out, const TreeItem* item)
{
    vtl::task::Operation* operation = operationOf(item);
    if (!operation)
        return;
    if (isContainer(operation)) {
        std::vector<std::string> calls;
        for (int row = 0; row < item->childCount(); ++row) {
            const TreeItem* child = const_cast<TreeItem*>(item)->child(row);
            if (!isChecked(child))
                continue;
            calls.push_back(child->getText().toStdString());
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
    if (!hasOwnPath(operation))
        return;
    out += "\n    PROC ";
    appendName(out, operation->getName(), "operation");
    out += "()\n";
    forEachInstruction(item, [this, &out](vtl::task::Instruction& instruction, const TreeItem* row) {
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
    auto target = [&]() -> std::string {
        if (move.isJointTargetInst())
            return literal(move.getJointTargetA());
        return literal(move.getTargetItem()->getValue<rob::RobTarget>());
    };
    if (type == sdf::ObjectType::MoveC) {
        out += "movec ";
        if (byName) {
            appendName(out, move.getCircleName(), "robtarget");
            out += ", ";
            appendName(out, move.getTargetName(), "robtarget");
        } else {
            out += literal(move.getCircleItem()->getValue<rob::RobTarget>());
            out += ", ";
            out += target();
        }
    } else {
        out += type == sdf::ObjectType::MoveL   ? "movel "
               : type == sdf::ObjectType::MoveJ ? "movej "
                                                : "moveabsj ";
        if (byName)
            appendName(out, move.getTargetName(), move.isJointTargetInst() ? "jointtarget" : "robtarget");
        else
            out += target();
    }
    out += ", ";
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
