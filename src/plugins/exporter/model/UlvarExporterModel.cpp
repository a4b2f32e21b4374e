/*
 * Builds the module text in one string and in a fixed order: tool, speed and work object data,
 * then the targets of the checked operations, then the procedures. generateCode walks the
 * top-level operations twice, first to gather the moves whose targets need declaring, then to let
 * writeProcedures recurse through the tree. Instructions go out through the writer table filled in
 * the constructor, and byName carries a per-row choice from the tree to the move writer.
 */
#include "plugins/exporter/model/UlvarExporterModel.h"

#include "plugins/exporter/model/DataDeclarations.h"

#include "qmlgui/model/TreeItem.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/UlvarText.h"
#include "task/WObjDataItem.h"

namespace plugin::exporter {

using UlvarTreeItem = vtl::gui::TreeItem;

UlvarExporterModel::UlvarExporterModel(QObject* parent) : ExporterModel(parent)
{
    baseFileName = QStringLiteral("module_1");
    extension = QStringLiteral(".u");
    // The writer reads byName through this when it is called, so the value set just before
    // writeInstruction counts, not the one at construction. The reference cast throws
    // std::bad_cast if one of these names is given to an instruction that is not a MoveInst.
    auto move = [this](std::string& out, vtl::task::Instruction& instruction) {
        vtl::task::ulvartext::AppendMove(out, dynamic_cast<vtl::task::MoveInst&>(instruction), byName);
    };
    for (const char* name : {"movel", "movej", "movec", "moveabsj"})
        instructionWriters[name] = move;
}

std::string UlvarExporterModel::generateCode()
{
    std::string out;
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(toolDataGroup()))
        vtl::task::ulvartext::AppendDeclaration(out, "tooldata", item->getName(), item->getValue<vtl::rob::ToolData>().toString());
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(speedDataGroup()))
        vtl::task::ulvartext::AppendDeclaration(out, "speeddata", item->getName(), item->getValue<vtl::rob::SpeedData>().toString());
    for (vtl::task::DataItem* item : DataDeclarations::CheckedItems(workObjectGroup())) {
        const vtl::rob::WObjData wobj = static_cast<vtl::task::WObjDataItem*>(item)->getWobjData();
        vtl::task::ulvartext::CheckStringText(wobj.ufmec, "unit name of work object " + item->getName());
        vtl::task::ulvartext::AppendDeclaration(out, "wobjdata", item->getName(), wobj.toString());
    }

    // One list takes the moves of all checked operations, so the target declarations land ahead of
    // the first procedure.
    std::vector<vtl::task::MoveInst*> marked;
    const UlvarTreeItem* operations = operationsGroup();
    for (int row = 0; row < operations->childCount(); ++row) {
        const UlvarTreeItem* item = const_cast<UlvarTreeItem*>(operations)->child(row);
        if (isChecked(item))
            collectTargetInstructions(item, marked);
    }
    DataDeclarations targets;
    // A joint target instruction is declared from its joint values, any other from the item's
    // RobTarget value.
    targets.forEachTarget(marked, [&out](vtl::task::MoveInst& move, vtl::task::DataItem& item, bool circle) {
        if (move.isJointTargetInst())
            vtl::task::ulvartext::AppendDeclaration(out, "jointtarget", item.getName(), move.getJointTargetA().toString());
        else
            vtl::task::ulvartext::AppendDeclaration(out, "robtarget", item.getName(),
                                    item.getValue<vtl::rob::RobTarget>().toUlvarString());
        (void)circle;
    });

    for (int row = 0; row < operations->childCount(); ++row) {
        const UlvarTreeItem* item = const_cast<UlvarTreeItem*>(operations)->child(row);
        if (isChecked(item))
            writeProcedures(out, item);
    }
    return out;
}

// Children come out before their container: for a container A with checked operations B and C that
// have paths of their own, the text holds B, C and then A, whose body calls B and C in row order.
// A row without an operation writes nothing.
void UlvarExporterModel::writeProcedures(std::string& out, const UlvarTreeItem* item)
{
    vtl::task::Operation* operation = operationOf(item);
    if (!operation)
        return;
    if (isContainer(operation)) {
        // The calls are kept aside because the recursion appends whole procedures to out; starting
        // this one first would put theirs inside its body.
        std::vector<std::string> calls;
        for (int row = 0; row < item->childCount(); ++row) {
            const UlvarTreeItem* child = const_cast<UlvarTreeItem*>(item)->child(row);
            if (!isChecked(child) || !operationOf(child))
                continue;
            calls.push_back(child->getText().toStdString());
            writeProcedures(out, child);
        }
        vtl::task::ulvartext::AppendProcedureStart(out, item->getText().toStdString());
        for (const std::string& call : calls)
            vtl::task::ulvartext::AppendCall(out, indent, call);
        vtl::task::ulvartext::AppendProcedureEnd(out);
        return;
    }
    if (!hasOwnPath(operation))
        return;
    vtl::task::ulvartext::AppendProcedureStart(out, operation->getName());
    forEachInstruction(item, [this, &out](vtl::task::Instruction& instruction, const UlvarTreeItem* row) {
        // Has to be set before writeInstruction, since the move writer reads it; each row sets it
        // anew.
        byName = isTargetVar(row);
        out += indent;
        writeInstruction(out, instruction);
    });
    vtl::task::ulvartext::AppendProcedureEnd(out);
}

} // namespace plugin::exporter

#include "moc_UlvarExporterModel.cpp"
