#pragma once

#include "collision/CollisionSystem.h"
#include "esys/ActionCommand.h"

namespace plugin::graphics {

// Adds a collision set. Arguments: name, first group ids, second group ids.
// The id is taken once, so a redo after an undo brings back the same set.
class AddCollisionSetCommand : public vtl::ActionCommand {
public:
    explicit AddCollisionSetCommand(const QVariantList& args);
    ~AddCollisionSetCommand() override;
    void undo() override;
    void redo() override;

    const vtl::collision::CollisionSet& collisionSet() const { return m_set; }

private:
    vtl::collision::CollisionSet m_set;
};

// Gives the set at a row a new name and groups. Arguments: row, name, first
// group ids, second group ids. The set keeps its active flag and near-miss
// distance; since both directions remove and add, it ends up last.
class ModifyCollisionSetCommand : public vtl::ActionCommand {
public:
    explicit ModifyCollisionSetCommand(const QVariantList& args);
    ~ModifyCollisionSetCommand() override;
    void undo() override;
    void redo() override;

private:
    vtl::collision::CollisionSet m_new;
    vtl::collision::CollisionSet m_old;
};

// Removes the set at a row; undo appends the kept copy as the last row.
// Argument: row.
class RemoveCollisionSetCommand : public vtl::ActionCommand {
public:
    explicit RemoveCollisionSetCommand(const QVariantList& args);
    ~RemoveCollisionSetCommand() override;
    void undo() override;
    void redo() override;

private:
    vtl::collision::CollisionSet m_set;
};

} // namespace plugin::graphics
