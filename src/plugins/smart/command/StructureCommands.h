#pragma once

#include "esys/ActionCommand.h"

namespace plugin::smart {

// Drops a child's card on its parent's design canvas. The card must already
// have a place: the old position is read at construction, and a card without
// one throws std::bad_optional_access so that nothing is pushed.
class MoveChildComponentCommand : public vtl::ActionCommand
{
public:
    explicit MoveChildComponentCommand(const QVariantList& args);
    ~MoveChildComponentCommand() override;

    void undo() override;
    void redo() override;

private:
    void place(int x, int y);

    unsigned m_componentId = 0;
    unsigned m_parentId = 0;
    int m_oldX = 0;
    int m_oldY = 0;
    int m_newX = 0;
    int m_newY = 0;
};

// A controller's card on the station logic's canvas.
class MoveControllerSystemCommand : public vtl::ActionCommand
{
public:
    explicit MoveControllerSystemCommand(const QVariantList& args);
    ~MoveControllerSystemCommand() override;

    void undo() override;
    void redo() override;

private:
    void place(int x, int y);

    unsigned m_controllerId = 0;
    int m_oldX = 0;
    int m_oldY = 0;
    int m_newX = 0;
    int m_newY = 0;
};

// The role object of a user component; 0 clears it.
class SetUserComponentRoleCommand : public vtl::ActionCommand
{
public:
    explicit SetUserComponentRoleCommand(const QVariantList& args);
    ~SetUserComponentRoleCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(unsigned roleId);

    unsigned m_componentId = 0;
    unsigned m_oldRoleId = 0;
    unsigned m_newRoleId = 0;
};

} // namespace plugin::smart
