#pragma once

#include "esys/ActionCommand.h"

#include <string>

namespace plugin::taskdata {

// Inserts an action instruction next to an instruction (before it, or after
// it when succeeding) or at the end of a path operation's path. The id is
// reserved at construction, so every redo brings back the same instruction.
class CreateActionInstCommand : public vtl::ActionCommand {
public:
    // Reads the running action's [reference id, succeeding, display, content].
    // std::invalid_argument for a reference that is neither an instruction
    // nor a path operation with a path.
    explicit CreateActionInstCommand(QObject* receiver);
    ~CreateActionInstCommand() override;

    void undo() override;
    void redo() override;

    unsigned instructionId() const { return m_id; }

private:
    unsigned m_referenceId = 0;
    bool m_succeeding = true;
    std::string m_display;
    std::string m_content;
    unsigned m_pathId = 0;
    unsigned m_id = 0;
};

// Changes the display and content texts of an action instruction.
class ModifyActionInstCommand : public vtl::ActionCommand {
public:
    // Reads [instruction id, display, content]; std::invalid_argument for an
    // id that names no action instruction.
    explicit ModifyActionInstCommand(QObject* receiver);
    ~ModifyActionInstCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const std::string& display, const std::string& content);

    unsigned m_id = 0;
    std::string m_newDisplay;
    std::string m_newContent;
    std::string m_oldDisplay;
    std::string m_oldContent;
};

// Removes an action instruction; undo puts it back in its place.
class DeleteActionInstCommand : public vtl::ActionCommand {
public:
    // Reads [instruction id]; std::invalid_argument for an id that names no
    // action instruction.
    explicit DeleteActionInstCommand(QObject* receiver);
    ~DeleteActionInstCommand() override;

    void undo() override;
    void redo() override;

private:
    unsigned m_id = 0;
    unsigned m_pathId = 0;
    unsigned m_index = 0;
    std::string m_display;
    std::string m_content;
};

}  // namespace plugin::taskdata
