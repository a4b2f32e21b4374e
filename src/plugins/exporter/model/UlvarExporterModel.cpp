#include "plugins/exporter/model/UlvarExporterModel.h"

#include "plugins/exporter/model/DataDeclarations.h"

#include "qmlgui/model/TreeItem.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/UlvarText.h"
#include "task/WObjDataItem.h"

namespace plugin::exporter {

namespace text = vtl::task::ulvartext;
using vtl::gui::TreeItem;

UlvarExporterModel::UlvarExporterModel(QObject* parent) : ExporterModel(parent)
{
    baseFileName = QStringLiteral("module_1");
    extension = QStringLiteral(".u");
    auto move = [this](std::string& out, vtl::task::Instruction& instruction) {
        text::AppendMove(out, dynamic_cast<vtl::task::MoveInst&>(instruction), byName);
    };
    for (const char* name : {"movel", "movej", "movec", "moveabsj"})
        instructionWriters[name] = move;
}

std::string UlvarExporterModel::generateCode()
{
    std::string out;
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(toolDataGroup()))
        text::AppendDeclaration(out, "tooldata", item->getName(), item->getValue<vtl::rob::ToolData>().toString());
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(speedDataGroup()))
        text::AppendDeclaration(out, "speeddata", item->getName(), item->getValue<vtl::rob::SpeedData>().toString());
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(workObjectGroup())) {
        const vtl::rob::WObjData wobj = static_cast<vtl::task::WObjDataItem*>(item)->getWobjData();
        text::CheckStringText(wobj.ufmec, "unit name of work object " + item->getName());
        text::AppendDeclaration(out, "wobjdata", item->getName(), wobj.toString());
    }

    std::vector<vtl::task::MoveInst*> marked;
    const TreeItem* operations = operationsGroup();
    for (int row = 0; row < operations->childCount(); ++row) {
        const TreeItem* item = const_cast<TreeItem*>(operations)->child(row);
        if (isChecked(item))
            collectTargetInstructions(item, marked);
    }
    DataDeclarations targets;
    targets.forEachTarget(marked, [&out](vtl::task::MoveInst& move, vtl::task::DataItem& item, bool circle) {
        if (move.isJointTargetInst())
            text::AppendDeclaration(out, "jointtarget", item.getName(), move.getJointTargetA().toString());
        else
            text::AppendDeclaration(out, "robtarget", item.getName(),
                                    item.getValue<vtl::rob::RobTarget>().toUlvarString());
        (void)circle;
    });

    for (int row = 0; row < operations->childCount(); ++row) {
        const TreeItem* item = const_cast<TreeItem*>(operations)->child(row);
        if (isChecked(item))
            writeProcedures(out, item);
    }
    return out;
}

void UlvarExporterModel::writeProcedures(std::string& out, const TreeItem* item)
{
    vtl::task::Operation* operation = operationOf(item);
    if (!operation)
        return;
    if (isContainer(operation)) {
        std::vector<std::string> calls;
        for (int row = 0; row < item->childCount(); ++row) {
            const TreeItem* child = const_cast<TreeItem*>(item)->child(row);
            if (!isChecked(child) || !operationOf(child))
                continue;
            calls.push_back(child->getText().toStdString());
            writeProcedures(out, child);
        }
        text::AppendProcedureStart(out, item->getText().toStdString());
        for (const std::string& call : calls)
            text::AppendCall(out, indent, call);
        text::AppendProcedureEnd(out);
        return;
    }
    if (!hasOwnPath(operation))
        return;
    text::AppendProcedureStart(out, operation->getName());
    forEachInstruction(item, [this, &out](vtl::task::Instruction& instruction, const TreeItem* row) {
        byName = isTargetVar(row);
        out += indent;
        writeInstruction(out, instruction);
    });
    text::AppendProcedureEnd(out);
}

} // namespace plugin::exporter
