#pragma once

#include "esys/ActionCommand.h"

#include <memory>
#include <set>
#include <vector>

class QObject;

namespace sdf {
class Element;
}
namespace vtl::task {
class Instruction;
}

namespace plugin::process {

// Deletes instructions of any kind, from one or several paths, with the
// target and circle-point items of deleted moves that no remaining move
// uses. The detached elements are kept, so undo puts everything back under
// the same ids at the same places.
class DeleteInstructionsCommand : public vtl::ActionCommand {
public:
    // The instructions among the selected tree items; other items are skipped.
    explicit DeleteInstructionsCommand(QObject* receiver);
    // std::out_of_range for an unknown id, std::logic_error for an object
    // that is no instruction, before anything changes.
    explicit DeleteInstructionsCommand(const std::vector<unsigned>& ids);
    explicit DeleteInstructionsCommand(const std::vector<vtl::task::Instruction*>& instructions);

    void undo() override;
    void redo() override;

    bool isEmpty() const { return m_records.empty(); }

private:
    struct Item {
        unsigned id = 0;
        std::shared_ptr<sdf::Element> element;
        bool removed = false;  // by the last redo
    };
    struct Record {
        unsigned instructionId = 0;
        unsigned pathId = 0;
        unsigned index = 0;  // where the last redo found it
        std::shared_ptr<sdf::Element> element;
        bool move = false;
        Item target;
        Item circle;
    };

    void record(vtl::task::Instruction* instruction);
    void updatePaths() const;

    std::vector<Record> m_records;
    std::set<unsigned> m_paths;
};

}  // namespace plugin::process
