/*
 * Turns the collision set actions into undoable steps. The constructors take their data from the
 * action arguments and, for modify and remove, from the set at the given row; redo and undo then
 * work from what was stored. Sets are removed by id rather than by row, so rows that shift between
 * steps do not matter.
 */
#include "plugins/graphics/command/CollisionSetCommands.h"

#include "plugins/graphics/model/CollisionSetModel.h"

#include "sdformat/SdfManager.h"

#include <QVariantList>

#include <stdexcept>

namespace plugin::graphics {

namespace {

// A value that is not a list gives an empty group, and an entry that does not convert to a number
// becomes 0.
std::vector<std::uint32_t> idsOf(const QVariant& value)
{
    std::vector<std::uint32_t> ids;
    for (const QVariant& id : value.toList())
        ids.push_back(id.toUInt());
    return ids;
}

// Text that reads as a number is accepted, so "2" gives 2, while "abc" throws. The exception
// leaves the command's constructor, so no command comes into being. The range is not checked here.
int rowOf(const QVariant& value)
{
    bool ok = false;
    const int row = value.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("The collision set row is not a number");
    return row;
}

} // namespace

AddCollisionSetCommand::AddCollisionSetCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    // Drawn once here and not in redo, so a set that is undone and redone comes back under the
    // same id.
    m_set.id = sdf::SdfManager::GenerateNextId();
    m_set.name = this->args(0).toString().toStdString();
    m_set.groups = {idsOf(this->args(1)), idsOf(this->args(2))};
}

AddCollisionSetCommand::~AddCollisionSetCommand() = default;

void AddCollisionSetCommand::undo()
{
    CollisionSetModel::inst()->removeCollisionSet(m_set.id);
}

void AddCollisionSetCommand::redo()
{
    CollisionSetModel::inst()->addCollisionSet(m_set);
}

ModifyCollisionSetCommand::ModifyCollisionSetCommand(const QVariantList& args)
    : vtl::ActionCommand(args), m_old(CollisionSetModel::inst()->setAt(rowOf(this->args(0))))
{
    // The editor shows neither the switch nor the near-miss distance: a changed
    // set comes back switched on, but the distance it cannot show is kept, since
    // resetting it would silently lose a value the station carried.
    m_new = m_old;
    m_new.active = true;
    m_new.name = this->args(1).toString().toStdString();
    m_new.groups = {idsOf(this->args(2)), idsOf(this->args(3))};
}

ModifyCollisionSetCommand::~ModifyCollisionSetCommand() = default;

void ModifyCollisionSetCommand::undo()
{
    // m_new began as a copy of m_old, so both carry one id. Removing comes first in both
    // directions, so the two versions are never added side by side under it.
    CollisionSetModel::inst()->removeCollisionSet(m_new.id);
    CollisionSetModel::inst()->addCollisionSet(m_old);
}

void ModifyCollisionSetCommand::redo()
{
    CollisionSetModel::inst()->removeCollisionSet(m_old.id);
    CollisionSetModel::inst()->addCollisionSet(m_new);
}

// Captures the set before redo removes it, since undo has to add it back with its id, name and
// groups.
RemoveCollisionSetCommand::RemoveCollisionSetCommand(const QVariantList& args)
    : vtl::ActionCommand(args), m_set(CollisionSetModel::inst()->setAt(rowOf(this->args(0))))
{
}

RemoveCollisionSetCommand::~RemoveCollisionSetCommand() = default;

void RemoveCollisionSetCommand::undo()
{
    CollisionSetModel::inst()->addCollisionSet(m_set);
}

void RemoveCollisionSetCommand::redo()
{
    CollisionSetModel::inst()->removeCollisionSet(m_set.id);
}

} // namespace plugin::graphics
