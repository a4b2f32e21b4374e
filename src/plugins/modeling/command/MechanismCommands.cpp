#include "plugins/modeling/command/MechanismCommands.h"

#include "plugins/modeling/MechanismManager.h"

#include "layout/Mechanism.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/SdfManager.h"

namespace plugin::modeling {

CreateMechanismCommand::CreateMechanismCommand(std::shared_ptr<sdf::Element> element) : element(std::move(element)) {}

CreateMechanismCommand::~CreateMechanismCommand() = default;

void CreateMechanismCommand::redo()
{
    MechanismManager::CreateMechanism(element);
}

void CreateMechanismCommand::undo()
{
    MechanismManager::DismantleMechanism(element);
}

DismantleMechanismCommand::DismantleMechanismCommand(unsigned mechanismId)
    : element(sdf::GetAs<vtl::layout::Mechanism>(mechanismId, "a mechanism")->getElement())
{
}

DismantleMechanismCommand::~DismantleMechanismCommand() = default;

void DismantleMechanismCommand::redo()
{
    MechanismManager::DismantleMechanism(element);
}

void DismantleMechanismCommand::undo()
{
    MechanismManager::CreateMechanism(element);
}

}  // namespace plugin::modeling
