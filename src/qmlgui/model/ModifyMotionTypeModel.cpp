/*
 * Turns each change of the instruction id into a new allowed list for the inherited filter, which
 * then refilters.
 */
#include "qmlgui/model/ModifyMotionTypeModel.h"

#include "qmlgui/model/ModifyMultiMotionTypeModel.h"
#include "qmlgui/model/SlotGuard.h"

#include "task/Instruction.h"

namespace vtl::gui {

ModifyMotionTypeModel::ModifyMotionTypeModel(QObject* parent) : MotionTypesModel(parent)
{
    connect(this, &ModifyMotionTypeModel::instChanged, this, &ModifyMotionTypeModel::update);
}

void ModifyMotionTypeModel::update()
{
    const task::Instruction* instruction = LookupObject<task::Instruction>(instructionId);
    if (!instruction)
        return;
    QVariantList allowed;
    // Appended as ints because the filter compares numbers; a MoveC yields MoveC, MoveL, MoveJ.
    for (const sdf::ObjectType kind : ConvertibleKinds(instruction->getType()))
        allowed.append(int(kind));
    setAllowedMotionTypes(allowed);
}

} // namespace vtl::gui

#include "moc_ModifyMotionTypeModel.cpp"
