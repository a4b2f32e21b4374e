#pragma once

#include <QUndoCommand>

#include <memory>

namespace sdf {
class Element;
}

namespace plugin::taskdata {

// Deletes a tool-data or speed-data item. The item's own element is kept
// (shared, not copied), and undo appends it to its task again under the
// same id.
class DeleteDataItemCommand : public QUndoCommand {
public:
    enum class Kind { Tooldata, Speeddata };

    DeleteDataItemCommand(Kind kind, uint id);
    ~DeleteDataItemCommand() override;

    void undo() override;
    void redo() override;

private:
    Kind m_kind;
    uint m_id;
    uint m_taskId;
    std::shared_ptr<sdf::Element> m_element;
};

class DeleteTooldataCommand : public DeleteDataItemCommand {
public:
    explicit DeleteTooldataCommand(uint id) : DeleteDataItemCommand(Kind::Tooldata, id) {}
};

class DeleteSpeeddataCommand : public DeleteDataItemCommand {
public:
    explicit DeleteSpeeddataCommand(uint id) : DeleteDataItemCommand(Kind::Speeddata, id) {}
};

}  // namespace plugin::taskdata
