#pragma once

#include "sdformat/SdfObject.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::taskdata {

// Converts move instructions between MoveL, MoveJ, MoveC and MoveAbsJ. Each
// converted move keeps its id, its place, its source, its comment and its
// speed, zone, tool and work object. A MoveC splits into two moves (the
// second under an id reserved once); a Cartesian target becomes a joint
// target through the inverse kinematics and back through the forward
// kinematics. Undo puts back copies of what redo replaced, so names, values
// and comments return exactly. When one conversion fails, the ones before it
// are rolled back and the error propagates.
class ModifyInstsTypeCommand : public QUndoCommand {
public:
    struct Entry {
        unsigned id = 0;
        unsigned secondId = 0;
        sdf::ObjectType source = sdf::ObjectType::None;
        sdf::ObjectType target = sdf::ObjectType::None;
        bool userTaught = false;
        int code = -1;
    };

    // Skips repeated ids and moves of the target kind already.
    // std::invalid_argument for an id that names no move;
    // std::runtime_error "Bad instruction convert operation" for a pair of
    // kinds that does not convert.
    ModifyInstsTypeCommand(const std::vector<unsigned>& instructionIds, sdf::ObjectType target);
    ~ModifyInstsTypeCommand() override;

    void undo() override;
    void redo() override;

    const std::vector<Entry>& entries() const { return m_entries; }

    // 0 to 7 for the pairs that convert, -1 for any other.
    static int Code(sdf::ObjectType source, sdf::ObjectType target);

private:
    // What one conversion replaces, to put it back.
    struct Kept {
        unsigned pathId = 0;
        unsigned index = 0;
        std::shared_ptr<sdf::Element> instruction;
        std::shared_ptr<sdf::Element> targetItem;  // only when the target item is rebuilt
    };

    Kept keep(const Entry& entry) const;
    void convert(const Entry& entry);
    void restore(const Entry& entry, const Kept& kept);

    std::vector<Entry> m_entries;
    std::vector<Kept> m_kept;
};

}  // namespace plugin::taskdata
