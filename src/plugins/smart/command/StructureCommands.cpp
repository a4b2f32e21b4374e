/*
 * Changes a card's place on a canvas, or a user component's role object, as steps that can be
 * undone. The constructors check the argument count, convert the arguments and read the value in
 * force, so a failed lookup throws before anything has changed. Undo and redo then share one
 * helper per command, which writes the old or new value first and signals EditSmartComponentModel
 * second. Commands keep ids and look the objects up again at each use, so no pointer goes stale
 * between steps.
 */
#include "plugins/smart/command/StructureCommands.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/StationLogic.h"

#include <stdexcept>
#include <string>

namespace plugin::smart {

namespace {


// Refuses too few arguments only; extra ones are ignored. It has to run before args(i) is read.
void needArgs(const vtl::ActionCommand& command, int count, const char* what)
{
    if (command.argList().size() < count)
        throw std::invalid_argument(what);
}

// Turns a null lookup into an exception, so callers can chain straight onto the reference.
vtl::smartcomp::Aggregation& userComponentOf(unsigned id)
{
    auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id);
    if (!aggregation)
        throw std::invalid_argument("object " + std::to_string(id) + " is no user component");
    return *aggregation;
}

} // namespace

MoveChildComponentCommand::MoveChildComponentCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    // The parameter hides the member function args, hence the this-> in front of each call.
    needArgs(*this, 3, "moving a card needs the component id, x and y");
    m_componentId = this->args(0).toUInt();
    m_newX = this->args(1).toInt();
    m_newY = this->args(2).toInt();
    auto* child = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_componentId);
    if (!child)
        throw std::invalid_argument("object " + std::to_string(m_componentId) + " is no smart component");
    m_parentId = child->getObjParentId();
    // Read before the first redo, since place() overwrites it.
    const auto position = userComponentOf(m_parentId).getChildXY(m_componentId).value();
    m_oldX = position.first;
    m_oldY = position.second;
}

MoveChildComponentCommand::~MoveChildComponentCommand() = default;

void MoveChildComponentCommand::undo()
{
    place(m_oldX, m_oldY);
}

void MoveChildComponentCommand::redo()
{
    place(m_newX, m_newY);
}

// With a card dragged from (10, 20) to (30, 40), redo passes 30, 40 and undo passes 10, 20.
void MoveChildComponentCommand::place(int x, int y)
{
    userComponentOf(m_parentId).setChildXY(m_componentId, x, y);
    emit EditSmartComponentModel::inst()->cardPositionChanged(m_componentId, x, y);
}

MoveControllerSystemCommand::MoveControllerSystemCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    needArgs(*this, 3, "moving a controller card needs the controller id, x and y");
    m_controllerId = this->args(0).toUInt();
    m_newX = this->args(1).toInt();
    m_newY = this->args(2).toInt();
    // The station logic itself holds these positions, so no parent id is kept.
    const auto position = vtl::smartcomp::StationLogic::inst()->getChildXY(m_controllerId).value();
    m_oldX = position.first;
    m_oldY = position.second;
}

MoveControllerSystemCommand::~MoveControllerSystemCommand() = default;

void MoveControllerSystemCommand::undo()
{
    place(m_oldX, m_oldY);
}

void MoveControllerSystemCommand::redo()
{
    place(m_newX, m_newY);
}

void MoveControllerSystemCommand::place(int x, int y)
{
    vtl::smartcomp::StationLogic::inst()->setChildXY(m_controllerId, x, y);
    emit EditSmartComponentModel::inst()->cardPositionChanged(m_controllerId, x, y);
}

SetUserComponentRoleCommand::SetUserComponentRoleCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    needArgs(*this, 2, "setting a role needs the component id and the role object id");
    m_componentId = this->args(0).toUInt();
    m_newRoleId = this->args(1).toUInt();
    // Only the component is checked here; the new role id goes to setRoleObject as given.
    m_oldRoleId = userComponentOf(m_componentId).getRoleObject();
}

SetUserComponentRoleCommand::~SetUserComponentRoleCommand() = default;

void SetUserComponentRoleCommand::undo()
{
    apply(m_oldRoleId);
}

void SetUserComponentRoleCommand::redo()
{
    apply(m_newRoleId);
}

void SetUserComponentRoleCommand::apply(unsigned roleId)
{
    userComponentOf(m_componentId).setRoleObject(roleId);
    emit EditSmartComponentModel::inst()->componentRoleChanged(m_componentId, roleId);
}

} // namespace plugin::smart
