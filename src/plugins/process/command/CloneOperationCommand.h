#pragma once

#include "esys/ActionCommand.h"

#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace sdf {
class Element;
}

namespace vtl::task {
class Operation;
}

namespace plugin::process {

// Copies an operation with everything below it (child operations, each
// path with its instructions and the targets they use) under new ids and
// names ending in "_clone", right after the source among its siblings. The
// copies are made once, so redo after undo brings back the same ids.
class CloneOperationCommand : public vtl::ActionCommand {
public:
    // The action's first argument: the source operation's id. Throws
    // std::logic_error (or std::out_of_range for an id nothing has) before
    // anything changes.
    explicit CloneOperationCommand(QObject* receiver);
    explicit CloneOperationCommand(unsigned operationId);

    unsigned cloneId() const { return top.newId; }

    void undo() override;
    void redo() override;

private:
    struct PathCopy {
        unsigned ownerId = 0;
        unsigned taskId = 0;
        std::shared_ptr<sdf::Element> element;
        std::vector<std::shared_ptr<sdf::Element>> targets;
    };
    struct OperationCopy {
        unsigned newId = 0;
        unsigned parentId = 0;
        unsigned index = 0;
        std::shared_ptr<sdf::Element> element;
        std::shared_ptr<sdf::Element> holder;
        std::optional<PathCopy> path;
        std::vector<OperationCopy> children;
    };

    static OperationCopy copyOf(vtl::task::Operation& source, unsigned newId, unsigned parentId, unsigned index);
    static PathCopy copyPath(unsigned pathId, unsigned ownerId);
    static void apply(const OperationCopy& copy);
    static void removeVisuals(const OperationCopy& copy);

    OperationCopy top;
};

} // namespace plugin::process
