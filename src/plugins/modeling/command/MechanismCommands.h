#pragma once

#include "esys/ActionCommand.h"

#include <QUndoCommand>

#include <memory>

namespace sdf {
class Element;
}

namespace plugin::modeling {

// Redo puts a defined mechanism into the station; undo takes it apart.
class CreateMechanismCommand : public QUndoCommand {
public:
    explicit CreateMechanismCommand(std::shared_ptr<sdf::Element> element);
    ~CreateMechanismCommand() override;

    void undo() override;
    void redo() override;

private:
    std::shared_ptr<sdf::Element> element;
};

// Redo takes the mechanism of that id apart; undo puts it back from the same
// element, with the same ids. std::out_of_range for an id that names no
// mechanism.
class DismantleMechanismCommand : public vtl::ActionCommand {
public:
    explicit DismantleMechanismCommand(unsigned mechanismId);
    ~DismantleMechanismCommand() override;

    void undo() override;
    void redo() override;

private:
    std::shared_ptr<sdf::Element> element;
};

}  // namespace plugin::modeling
